/*
 * Puts cars on the flat ground of StuntCarTrack, holds their inputs, steps the world by the fixed
 * delta and reads the result from the cars' public state. The tests cover forced inputs, boost,
 * contact with the surroundings, physics substeps, wreck reset, sounds and the showroom, and
 * finally compare the catalog's cars with their ratings. The track resets the static hooks,
 * settings and preferences for each test, so a test sets up only what differs from that. Where
 * several cars share one world they are spawned apart, so that they do not touch.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <vector>

#include "audio/GlobalVolumeManager.hpp"
#include "audio/MasterSoundManager.hpp"
#include "audio/SoundManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"
#include "platform/vehicle_kit/DriveInputs.hpp"
#include "profile/S_AllCars.hpp"
#include "platform/physics/PhysicsFixture.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

// The arguments run throttle, brake, steer, boost, so a steering value needs the brake before it.
// Fields of DriveInputs not set here keep their defaults.
DriveInputs Pedals(float throttle, float brake = 0.0f, float steer = 0.0f, float boost = 0.0f) {
    DriveInputs in;
    in.throttle = throttle;
    in.brake = brake;
    in.steer = steer;
    in.boost = boost;
    return in;
}

// ---- forced inputs -------------------------------------------------------------------

TEST_F(StuntCarFixture, ForcedFlagsOverruleThePlayersInputs) {
    // The three cars stand 10 m apart in one world, so a single run of 3 s covers all three flags.
    StuntCar& gas = Spawn(Car(), {0, 0.05f, 0});
    StuntCar& brake = Spawn(Car(), {10, 0.05f, 0});
    StuntCar& right = Spawn(Car(), {20, 0.05f, 0});
    gas.HoldInputs(Pedals(0.0f));  // the player touches nothing
    gas.permanentGas = true;
    brake.HoldInputs(Pedals(1.0f));  // the player floors it
    brake.permanentBrake = true;
    // The car needs some throttle, because steering turns it only while it rolls. Full left is the
    // opposite of the forced direction, so ending up to the right shows that the flag wins.
    right.HoldInputs(Pedals(0.6f, 0.0f, -1.0f));  // the player steers hard left
    right.permanentRight = true;
    Seconds(3.0f);

    EXPECT_GT(gas.ForwardSpeed(), 5.0f);
    EXPECT_LT(brake.speed, 3.0f);
    // Forward is -Z, so a car that has turned right points towards +X.
    EXPECT_GT(right.Obj().Forward().x, 0.3f);
    EXPECT_FLOAT_EQ(right.SteerInput(), 1.0f);
    EXPECT_FLOAT_EQ(brake.BrakeInput(), 1.0f);
}

TEST_F(StuntCarFixture, AtTheFinishTheCarTurnsRightUnderFullBrakeWhateverThePlayerDoes) {
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(1.0f));
    Seconds(4.0f);
    // The car must be fast before the brake is forced; a slow one would stop before it could swing
    // round.
    ASSERT_GT(car.speed, 60.0f);
    car.HoldInputs(Pedals(1.0f, 0.0f, -1.0f));  // flat out and hard left
    car.permanentRight = true;
    car.permanentBrake = true;
    float turnedLeft = 0.0f;  // radians; a right turn counts negative
    // 200 steps of 0.02 s make 4 s.
    for (int i = 0; i < 200; ++i) {
        Steps(1);
        // With Y up and forward along -Z, a positive yaw rate is a turn to the left; 0.05 leaves
        // room for small wobbles.
        const float yawRate = car.Body().AngularVelocity().y;
        EXPECT_LT(yawRate, 0.05f) << "never towards the left, step " << i;
        // Adding rate times step length gives the whole angle turned; the -1.5 expected below is
        // about 86 degrees to the right.
        turnedLeft += yawRate * Clock::kFixedDelta;
    }
    EXPECT_LT(turnedLeft, -1.5f) << "it has swung well round to the right";
    EXPECT_LT(car.speed, 5.0f);
}

TEST_F(StuntCarFixture, ClearingTheForcedThrottleLeavesTheCarToThePlayer) {
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(0.0f));
    car.Body().SetKinematic(true);  // held on the start line, as in the countdown
    car.permanentGas = true;
    Seconds(1.0f);
    // The kinematic body cannot move, yet the engine is still simulated, so the revs climb while
    // the speed stays near 0.
    EXPECT_GT(car.engineRPM, car.Template().engine.idleRpm * 3.0f) << "the held car revs at full throttle";
    EXPECT_LT(car.speed, 0.5f);

    // Both changes are made between two steps, so the car is never free with its throttle still
    // forced.
    car.permanentGas = false;
    car.Body().SetKinematic(false);
    Seconds(2.0f);
    EXPECT_LT(car.speed, 1.0f) << "at GO the car rolls only when the player accelerates";
}

// ---- boost ---------------------------------------------------------------------------

TEST_F(StuntCarFixture, BoostPushesTheCarOnlyBelowItsSpeedLimit) {
    SceneObject& effects = scene.CreateObject("Effects");
    SceneObject& screenEffect = effects.CreateChild("NosEffectVolume");
    // The effect starts switched off, so finding it active later shows that a boosting car turned
    // it on.
    screenEffect.SetActive(false);
    GlobalVolumeManager& volume = effects.AddComponent<GlobalVolumeManager>();
    volume.NosEffectVolume = &screenEffect;
    StuntCar& plain = Spawn(Car(), {0, 0.05f, 0});
    StuntCar& boosted = Spawn(Car(), {10, 0.05f, 0});
    StuntCar& limited = Spawn(Car(), {20, 0.05f, 0});
    // This car is the yardstick: full throttle without boost. The other two also read as full
    // throttle, so a difference in speed comes from the boost's push alone.
    plain.HoldInputs(Pedals(1.0f));
    boosted.HoldInputs(Pedals(0.0f, 0.0f, 0.0f, 1.0f));  // the boost alone reads as full throttle
    limited.HoldInputs(Pedals(0.0f, 0.0f, 0.0f, 1.0f));
    // With a limit of 0 the car is past it as soon as it moves, so it gets the throttle but no
    // push and should keep level with the plain car.
    limited.nosMaxSpeed = 0.0f;
    Seconds(2.5f);

    EXPECT_GT(boosted.speed, plain.speed + 15.0f);
    EXPECT_NEAR(limited.speed, plain.speed, 1.0f);
    EXPECT_TRUE(volume.NosEffectVolume->ActiveSelf());

    // Both cars hold the boost, so both have to let go before the shared screen effect can be
    // expected to end.
    boosted.ReleaseInputs();
    limited.ReleaseInputs();
    Steps(1);
    EXPECT_FALSE(volume.NosEffectVolume->ActiveSelf()) << "the screen effect goes with the boost";
}

TEST_F(StuntCarFixture, ForcedBoostDrivesWithoutSoundOrFuel) {
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(0.0f));
    car.permanentBoost = true;
    Seconds(2.0f);
    EXPECT_GT(car.ForwardSpeed(), 10.0f);
    // A full tank is 1 here, and two seconds of forced boost must leave it untouched.
    EXPECT_FLOAT_EQ(car.nosAmount, 1.0f);
    EXPECT_FALSE(car.boostSound->IsPlaying());
}

TEST_F(StuntCarFixture, BoostAndGearSoundsFollowTheSoundManagersCarSoundFlag) {
    SoundManager& sound = SoundManager::AddTo(scene);
    for (bool carSounds : {false, true}) {
        SCOPED_TRACE(carSounds ? "car sounds on" : "car sounds off");
        // The car of the first round stays in the scene, so the second is spawned 10 m to its
        // side.
        StuntCar& car = Spawn(Car(), {carSounds ? 10.0f : 0.0f, 0.05f, 0});
        Steps(1);
        // The flag is set before the boost is pressed, so the boost starts under the setting being
        // tested.
        sound.PlayCarSounds = carSounds;
        car.HoldInputs(Pedals(1.0f, 0.0f, 0.0f, 1.0f));
        Steps(1);
        EXPECT_EQ(car.boostSound->IsPlaying(), carSounds);
        bool shifted = false;
        // The loop allows up to 6 s and ends on the very step in which the gear rises above 1, so
        // the shift sound is read before it can run out.
        for (int i = 0; i < 300 && !shifted; ++i) {
            Steps(1);
            shifted = car.currentGear > 1;
        }
        // Without a shift the silent round would pass for the wrong reason.
        ASSERT_TRUE(shifted);
        EXPECT_EQ(car.gearShiftSound->IsPlaying(), carSounds);
    }
}

// ---- in-air test ---------------------------------------------------------------------

struct ProbeCase {
    const char* name;
    glm::vec3 direction;  // in the car's frame: -Z forward, +X right, +Y up
    float distance;       // from the probes' origin to the near face of a wall; 0: no wall
    bool inAir;
};

class InAirTest : public ::testing::TestWithParam<ProbeCase>, public StuntCarTrack {};

TEST_P(InAirTest, SixProbesFindAnySurfaceNearTheCar) {
    const ProbeCase& c = GetParam();
    StuntCar& car = Spawn(Car(), {0, 50, 0});
    // Held 50 m up, the car has nothing near it except the wall that the case builds.
    car.Body().SetKinematic(true);
    // The wall is placed from the point where the probes start, not from the car's own position,
    // so the distances in the table compare directly with the probes' reach.
    const glm::vec3 origin = car.RaycastPosition.Get()->Position();
    if (c.distance > 0.0f) {
        const float thickness = 1.0f;
        // The wall is 20 m across and 1 m thick along the probed axis. For GroundBelow the size
        // becomes 20 x 1 x 20 and the centre lies 1.5 + 0.5 = 2 m below the origin, which puts the
        // near face at exactly 1.5 m.
        glm::vec3 size(20.0f);
        for (int axis = 0; axis < 3; ++axis)
            if (c.direction[axis] != 0.0f) size[axis] = thickness;
        Wall("Wall", origin + c.direction * (c.distance + thickness * 0.5f), size);
    }
    Steps(2);
    EXPECT_EQ(car.CarInAir, c.inAir);
}

// The distances bracket the reach of the probes: downwards a surface at 1.5 m is found and one at
// 2.5 m is not, while ahead 2.5 m is still found and 3.5 m is not. WallBehind at 2.8 m shows that
// the rear probe also reaches further than those to the ground and the left.
INSTANTIATE_TEST_SUITE_P(
    Probes, InAirTest,
    ::testing::Values(ProbeCase{"NothingNear", {0, 0, 0}, 0.0f, true},
                      ProbeCase{"GroundBelow", {0, -1, 0}, 1.5f, false},
                      ProbeCase{"GroundTooFarBelow", {0, -1, 0}, 2.5f, true},
                      ProbeCase{"RoofAbove", {0, 1, 0}, 1.5f, false},
                      ProbeCase{"WallRight", {1, 0, 0}, 1.5f, false},
                      ProbeCase{"WallLeftTooFar", {-1, 0, 0}, 2.5f, true},
                      ProbeCase{"WallAheadReachesFurther", {0, 0, -1}, 2.5f, false},
                      ProbeCase{"WallBehind", {0, 0, 1}, 2.8f, false},
                      ProbeCase{"WallAheadTooFar", {0, 0, -1}, 3.5f, true}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(StuntCarFixture, AJumpSetsInAirUntilTheCarLands) {
    StuntCar& car = Spawn(Car(), {0, 12, 0});
    Steps(2);
    EXPECT_TRUE(car.CarInAir);
    // SecondsUntil returns -1 when the time runs out, so this one comparison fails both for a car
    // that never lands and for one that counts as landed too early. Free fall from 12 m takes
    // about 1.5 s.
    EXPECT_GT(SecondsUntil([&] { return !car.CarInAir; }, 3.0f), 0.5f);
    EXPECT_LT(car.Obj().Position().y, 3.0f);
}

// ---- all tyres on the ground ---------------------------------------------------------

TEST_F(StuntCarFixture, AllTiresGroundedFollowsEveryWheelsContact) {
    StuntCar& standing = Spawn(Car(), {0, 0.05f, 0});
    StuntCar& flying = Spawn(Car(), {0, 40, 0});
    flying.Body().SetKinematic(true);
    // A ledge (top at y 5) under the rear wheels only; the front ones hang over its edge.
    Wall("Ledge", {30, 4.5f, 5}, {10, 1, 10});
    // The ledge covers z from 0 to 10 with its top at y 5. The car stands at z 0.3 facing -Z, so
    // its front wheels lie beyond the edge at z 0.
    StuntCar& hanging = Spawn(Car(), {30, 5.05f, 0.3f});
    // Held in place, the car cannot tip off the ledge before the flags are read.
    hanging.Body().SetKinematic(true);
    Seconds(1.0f);

    EXPECT_TRUE(standing.AllTiresGrounded);
    EXPECT_FALSE(flying.AllTiresGrounded);
    EXPECT_TRUE(hanging.AnyWheelGrounded());
    EXPECT_FALSE(hanging.AllTiresGrounded);

    // The landing spot is 20 m behind the standing car, so the two do not collide.
    flying.Teleport({0, 0.05f, 20}, glm::quat(1, 0, 0, 0));
    // The body has to be released for the car to settle on its wheels.
    flying.Body().SetKinematic(false);
    Seconds(1.0f);
    EXPECT_TRUE(flying.AllTiresGrounded) << "a landed car has all its tyres down again";
}

// ---- coarse physics steps ---------------------------------------------------------------

TEST_F(StuntCarFixture, CoarseStepsAreOnlyForACarWithEveryWheelOnTheRoad) {
    PhysicsWorld& physics = *PhysicsWorld::Current();
    physics.SetCoarseSubsteps(2);
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(0.5f));
    // The car settles and gets rolling before the counter is attached, so only the one step that
    // follows is counted.
    Seconds(1.0f);
    BulletStepCounter counter;
    physics.AddAction(counter);
    Steps(1);
    EXPECT_EQ(counter.steps, 2) << "rolling on the road";

    car.Teleport({0, 30, 0}, glm::quat(1, 0, 0, 0));
    // The first of these steps comes straight after the teleport, so the change to the finer steps
    // may not lag by even one frame. Ten steps last 0.2 s, in which the car falls only about 0.2 m
    // from its height of 30 m.
    for (int i = 0; i < 10; ++i) {
        // Resetting the count each time checks every step by itself rather than an average.
        counter.steps = 0;
        Steps(1);
        EXPECT_EQ(counter.steps, PhysicsWorld::kDefaultSubsteps) << "in the air, step " << i;
    }
    // The counter is a local while the physics world belongs to the fixture and outlives it, so it
    // must be taken out before the test returns.
    physics.RemoveAction(counter);
}

// ---- the wreck outside a level run -----------------------------------------------------

TEST_F(StuntCarFixture, ACarSwitchedOffInTheMiddleOfAWreckComesBackWhole) {
    StuntCar& car = Spawn();
    Steps(1);
    car.DestroyCar();
    ASSERT_TRUE(car.IsCarDestroyed);
    ASSERT_TRUE(car.permanentBrake);
    // The car goes inactive with the wreck still under way, so the normal end of the wreck is cut
    // off.
    car.Obj().SetActive(false);
    Seconds(5.0f);
    // No step runs between switching the car on and the checks, so it must already be whole at
    // this point and not only after its next update.
    car.Obj().SetActive(true);
    EXPECT_FALSE(car.IsCarDestroyed);
    EXPECT_FALSE(car.permanentBrake);
    for (SceneObject* wheel : car.WheelModels()) EXPECT_TRUE(wheel->ActiveSelf());
    car.DestroyCar();
    EXPECT_TRUE(car.IsCarDestroyed) << "and can be wrecked again";
}

// ---- sounds and the sound settings ---------------------------------------------------

struct SoundCase {
    const char* name;
    std::optional<float> classicSetting;  // none: no classic sound manager
    std::optional<float> effectsVolume;   // none: no sound manager at all
    // The expected result. 0 stands for silence, in which case the object holding the audio
    // sources is switched off altogether.
    float setting;
};

class CarSoundSettingTest : public ::testing::TestWithParam<SoundCase>, public StuntCarTrack {};

TEST_P(CarSoundSettingTest, TheCarSoundsAtItsSettingOrFallsSilent) {
    const SoundCase& c = GetParam();
    if (c.effectsVolume) {
        // The volume is stored before the manager is added, since the manager has no other way
        // here to learn it.
        PreferenceStore::SetFloat(SoundManager::kSFXVolumeKey, *c.effectsVolume);
        SoundManager::AddTo(scene);
    }
    // Without a classic value the hook stays null, as the track left it, and the car has to fall
    // back on the effects volume.
    if (c.classicSetting) StuntCar::ClassicSoundSetting = [v = *c.classicSetting] { return std::optional<float>(v); };
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(0.0f));
    Seconds(0.5f);

    EXPECT_FLOAT_EQ(car.SoundSetting(), c.setting);
    SceneObject* holder = car.allAudioSources.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->ActiveSelf(), c.setting > 0.0f);
    if (c.setting > 0.0f) {
        EXPECT_FLOAT_EQ(car.engineSoundHigh->Volume(), c.setting);
        // The off-throttle layer is expected at 0.9 for each audible setting in the table, so
        // unlike the layer above it does not scale with the setting.
        EXPECT_FLOAT_EQ(car.engineSoundHighOff->Volume(), 0.9f) << "off the throttle";
    }
}

// The first two cases set the volumes against each other: classic 0 over effects 1 gives silence,
// and classic 0.7 over effects 0 gives sound. With neither source the car plays at full volume, 1.
INSTANTIATE_TEST_SUITE_P(
    Settings, CarSoundSettingTest,
    ::testing::Values(SoundCase{"ClassicOffSilencesTheCar", 0.0f, 1.0f, 0.0f},
                      SoundCase{"ClassicSettingWinsOverTheEffectsVolume", 0.7f, 0.0f, 0.7f},
                      SoundCase{"EffectsVolumeWithoutClassicManager", std::nullopt, 0.6f, 0.6f},
                      SoundCase{"EffectsVolumeOffWithoutClassicManager", std::nullopt, 0.0f, 0.0f},
                      SoundCase{"NoSoundManagerAtAll", std::nullopt, std::nullopt, 1.0f}),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

TEST_F(StuntCarFixture, SoundsComeBackAtTheFirstStepAfterTheSettingRises) {
    float setting = 0.0f;
    // The hook captures the variable by reference, so the assignment further down reaches the car
    // at its next step without a new hook.
    StuntCar::ClassicSoundSetting = [&] { return std::optional<float>(setting); };
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(1.0f));
    Steps(1);
    EXPECT_FALSE(car.allAudioSources.Get()->ActiveSelf());

    setting = 0.6f;
    Steps(1);
    EXPECT_TRUE(car.allAudioSources.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(car.engineSoundHigh->Volume(), 0.6f);
    // With throttle 1 and setting 0.6 this is 1 - min(1, 0.6) = 0.4.
    EXPECT_NEAR(car.engineSoundHighOff->Volume(), 0.4f, 1e-5f) << "1 - min(throttle, setting) on the throttle";
}

// The classic toggle stores 0 or 1; the car follows the live classic sound manager's stored
// value at its next physics step, over the current sound manager's effects volume.
TEST_F(StuntCarFixture, TheClassicSoundValueSilencesTheCarAndBringsItBack) {
    SoundManager::AddTo(scene);
    MasterSoundManager& classic = MasterSoundManager::AddTo(scene);
    StuntCar& car = Spawn();
    car.HoldInputs(Pedals(1.0f));
    Steps(1);
    EXPECT_TRUE(car.allAudioSources.Get()->ActiveSelf());

    // This test leaves StuntCar::ClassicSoundSetting alone, which the track had cleared, so the
    // value must reach the car by way of the manager.
    classic.SetPP_SoundVolume(0.0f);
    Steps(1);
    EXPECT_FALSE(car.allAudioSources.Get()->ActiveSelf());

    classic.SetPP_SoundVolume(1.0f);
    Steps(1);
    EXPECT_TRUE(car.allAudioSources.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(car.engineSoundHigh->Volume(), 1.0f);
}

TEST_F(StuntCarFixture, EngineStartSoundPlaysAtTheCarVolumeAndIsSilentAtZero) {
    SoundManager& sound = SoundManager::AddTo(scene);
    Steps(1);
    for (float effects : {0.0f, 0.8f}) {
        SCOPED_TRACE(effects);
        // The volume is changed on the live manager before the car is spawned, so the car starts
        // its engine at the volume of this round.
        sound.sfxVolume = effects;
        StuntCar& car = Spawn(Car(), {effects * 20.0f, 0.05f, 0});
        // The engine is stopped first so that StartEngine has something to start.
        car.KillEngine();
        car.StartEngine(1.0f);
        EXPECT_EQ(car.engineStartSound->IsPlaying(), effects > 0.0f);
        // The start sound plays at half the car's volume: 0.8 gives 0.4, and 0 gives 0.
        EXPECT_FLOAT_EQ(car.engineStartSound->Volume(), effects / 2.0f);
        EXPECT_FALSE(car.engineStartSound->loop);
        // The wait slightly outlasts the 1.0 passed to StartEngine, so the engine should be
        // running by then.
        Seconds(1.1f);
        EXPECT_TRUE(car.engineRunning);
    }
}

// ---- the showroom --------------------------------------------------------------------

TEST_F(StuntCarFixture, ACarOnShowWhileAMenuIsPresentStandsStillSilentAndLit) {
    for (bool menu : {true, false}) {
        SCOPED_TRACE(menu ? "menu present" : "no menu");
        // The hook is set before the car is built and captures the value by copy, so each round
        // keeps its own answer.
        SoundManager::MainMenuPresent = [menu] { return menu; };
        SceneObject& stand = scene.CreateObject(menu ? "Stand" : "Road");
        stand.SetPosition({menu ? 0.0f : 20.0f, 3.0f, 0.0f});
        SceneObject& shown = world.Instantiate(StuntCar::MakeTemplate(Car()), &stand);
        StuntCar& car = *shown.GetComponent<StuntCar>();
        SceneObject* wheel = shown.Find("Wheels/FrontLeft");
        // The position is taken before any step, so a shift by wheel suspension during the next
        // second would show.
        const glm::vec3 wheelAt = wheel->LocalPosition();
        car.PreviewSmokeParticle(true);  // revving, as a showroom may ask
        Seconds(1.0f);

        if (menu) {
            EXPECT_NEAR(shown.Position().y, 3.0f, 1e-4f) << "it does not roll or fall";
            EXPECT_EQ(shown.Find("Exhaust"), nullptr) << "no exhaust on show";
            EXPECT_FALSE(car.allAudioSources.Get()->ActiveSelf());
            EXPECT_FLOAT_EQ(car.engineRPM, 0.0f) << "it does not rev";
            EXPECT_EQ(wheel->LocalPosition(), wheelAt) << "wheel models stay where they were built";
            // The argument true includes lights on inactive children, so none is left out of the
            // check.
            for (BrakeLight* light : shown.GetComponentsInChildren<BrakeLight>(true))
                EXPECT_FLOAT_EQ(light->intensity, light->maxLightIntensity);
        } else {
            // The same car and the same preview call without a menu give an exhaust and high revs,
            // which shows that the menu alone holds them back above.
            EXPECT_NE(shown.Find("Exhaust"), nullptr);
            EXPECT_GT(car.engineRPM, 1000.0f) << "a held car revs at full throttle";
        }
    }
}

TEST_F(StuntCarFixture, TheExhaustGoesWhenTheSettingsSwitchParticleEffectsOff) {
    for (bool effects : {true, false}) {
        // The setting is changed before the car is spawned and outlives this test, which is why
        // the track resets VehicleSettings for the next one.
        VehicleSettings::SetUseParticleEffects(effects);
        StuntCar& car = Spawn(Car(), {effects ? 0.0f : 10.0f, 0.05f, 0});
        Steps(2);
        EXPECT_EQ(car.Obj().Find("Exhaust") != nullptr, effects) << effects;
    }
}

TEST_F(StuntCarFixture, ACarOnShowFallsAndDrivesOnceTheMenuHasGone) {
    bool menu = true;
    SoundManager::MainMenuPresent = [&] { return menu; };
    StuntCar& car = Spawn(Car(), {0, 3, 0});
    Seconds(0.5f);
    EXPECT_NEAR(car.Obj().Position().y, 3.0f, 1e-4f);
    // The hook reads this variable by reference. From 3 m up a free fall takes about 0.8 s, so 1.5
    // s also leaves time to settle.
    menu = false;
    Seconds(1.5f);
    EXPECT_LT(car.Obj().Position().y, 0.5f);
    // The lights lit for the show must go out once the car is an ordinary one again.
    for (BrakeLight* light : car.Obj().GetComponentsInChildren<BrakeLight>(true)) EXPECT_FALSE(light->ShowLights);
}

// ---- the catalog's cars --------------------------------------------------------------

struct DriveFigures {
    std::string name;
    float toHundred = -1.0f;    // seconds from a standstill to 100 km/h
    float stopping = -1.0f;     // metres from 100 km/h to a standstill, full brake
    float topSpeed = 0.0f;      // km/h after 30 s flat out
    S_CarDescription ratings;
};

// Each car: flat out to 100 km/h, full brake to a stop, then flat out for 30 s.
TEST_F(StuntCarFixture, TheCatalogsCarsDriveAsDifferentlyAsTheirRatingsSay) {
    const S_AllCars& catalog = *S_AllCars::Instance();
    ASSERT_GE(catalog.CarCount(), 5);
    // Each car passes through these phases in order and never goes back, so each figure belongs to
    // one stretch of its run.
    enum class Phase { Launch, Braking, FlatOut };
    struct Run {
        StuntCar* car;
        Phase phase;
        float brakeFrom;
        float flatOutSince;
    };
    std::vector<Run> runs;
    std::vector<DriveFigures> figures;
    for (int i = 0; i < catalog.CarCount(); ++i) {
        // At the far end of the ground, so the whole run stays on it.
        StuntCar& car = Spawn(catalog.CarPrefab(i), {20.0f * static_cast<float>(i), 0.05f, 1450.0f});
        car.HoldInputs(Pedals(1.0f));
        runs.push_back({&car, Phase::Launch, 0.0f, 0.0f});
        figures.push_back({catalog.carDescriptions[static_cast<size_t>(i)].CarName, -1.0f, -1.0f, 0.0f,
                           catalog.carDescriptions[static_cast<size_t>(i)]});
    }
    const float dt = Clock::kFixedDelta;
    // 45 s at 50 steps a second. The flat-out stretch needs 30 s of it, which leaves 15 s for the
    // launch and the stop.
    for (int step = 1; step <= 45 * 50; ++step) {
        Steps(1);
        const float now = static_cast<float>(step) * dt;
        for (size_t i = 0; i < runs.size(); ++i) {
            Run& run = runs[i];
            StuntCar& car = *run.car;
            // The branches are exclusive, so a car changes phase at most once per step and the
            // times are exact to 0.02 s.
            if (run.phase == Phase::Launch && car.speed >= 100.0f) {
                figures[i].toHundred = now;
                run.brakeFrom = car.Obj().Position().z;
                car.HoldInputs(Pedals(0.0f, 1.0f));
                run.phase = Phase::Braking;
            } else if (run.phase == Phase::Braking && car.ForwardSpeed() < 0.3f) {
                // The cars drive towards -Z, so z shrinks while braking and this order of
                // subtraction gives a positive distance.
                figures[i].stopping = run.brakeFrom - car.Obj().Position().z;
                car.HoldInputs(Pedals(1.0f));
                run.phase = Phase::FlatOut;
                run.flatOutSince = now;
            } else if (run.phase == Phase::FlatOut && now - run.flatOutSince <= 30.0f) {
                // The figure is overwritten at each step, so it ends as the speed at the 30 s
                // mark, not the highest speed seen.
                figures[i].topSpeed = car.speed;
            }
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_TRUE(runs[i].car->AllTiresGrounded) << figures[i].name << " left the ground";
        // Having reached FlatOut means that both earlier figures were measured, so no -1 gets into
        // the comparisons below.
        ASSERT_EQ(runs[i].phase, Phase::FlatOut) << figures[i].name << " never reached 100 km/h and stopped";
    }
    // A better rating is a car that really is faster, quicker off the line or stops shorter,
    // by a margin a player feels.
    for (const DriveFigures& a : figures) {
        // Each pair is visited in both orders, so it is enough to test for the greater rating.
        // Equal ratings, and a car paired with itself, demand nothing.
        for (const DriveFigures& b : figures) {
            if (a.ratings.Speed > b.ratings.Speed) {
                EXPECT_GT(a.topSpeed, b.topSpeed + 5.0f) << a.name << " vs " << b.name;
            }
            if (a.ratings.Acceleration > b.ratings.Acceleration) {
                // A shorter time or distance is the better one, so here and for the brakes the
                // margin is subtracted and the comparison turned round.
                EXPECT_LT(a.toHundred, b.toHundred - 0.2f) << a.name << " vs " << b.name;
            }
            if (a.ratings.Brake > b.ratings.Brake) {
                EXPECT_LT(a.stopping, b.stopping - 1.0f) << a.name << " vs " << b.name;
            }
        }
    }
}

}  // namespace
}  // namespace rr::test
