/*
 * Drives a simulated car through its controller and checks speed, gears, steering, jumps, boost,
 * sounds, lights and the choice of input device. Most tests hold a set of inputs, advance the
 * world by steps or seconds, and read the car's public state. Held inputs stay in force until they
 * are replaced or released, so one phase of a test runs on into the next. Input devices and the
 * list of started sounds are shared by the whole program, so tests empty or reset them where
 * leftovers would count. The last tests build tracks of their own to compare separate runs and to
 * listen for impacts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CarFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"
#include "platform/ui/Input.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/ui/Gamepads.hpp"

using namespace rr;
using rr::test::CarFixture;
using rr::test::TestCar;

namespace {

// Straight ahead gives 0, a car facing +X gives 90 and one facing -X gives -90. The result jumps
// from 180 to -180, so a turn of more than half a circle changes its sign.
float Heading(const CarController& car) {
    const glm::vec3 f = car.Obj().Forward();
    return glm::degrees(std::atan2(f.x, -f.z));  // right of -Z is positive
}

class CarControllerTest : public CarFixture {
protected:
    CarController& car = SpawnCar();

    // Returns with the throttle still fully held, which later steps of many tests rely on. The
    // loop is bounded, so a car that cannot reach the speed fails the check instead of hanging.
    void DriveUpTo(float kmh) {
        // The five values are throttle, brake, steering, handbrake and boost, in this order.
        car.HoldInputs({1, 0, 0, 0, 0});
        for (int i = 0; i < 1000 && car.speed < kmh; ++i) Steps(1);
        ASSERT_GE(car.speed, kmh);
    }
};

TEST_F(CarControllerTest, AcceleratesWithThrottleAndShiftsUpGearByGear) {
    // Lets the car settle on its wheels first, so the checks below see a car at rest.
    Seconds(0.5f);
    EXPECT_EQ(car.GroundedWheelCount(), 4);
    EXPECT_NEAR(car.speed, 0.0f, 0.5f);
    car.HoldInputs({1, 0, 0, 0, 0});
    int gear = car.currentGear;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        // Looked at after every step, so a skipped gear such as 2 to 4, or a shift back down,
        // fails at the step where it happens.
        ASSERT_TRUE(car.currentGear == gear || car.currentGear == gear + 1) << "step " << i;
        gear = car.currentGear;
    }
    EXPECT_GT(car.speed, 100.0f);
    EXPECT_GE(car.currentGear, 3);
    EXPECT_EQ(car.direction, 1);
    EXPECT_LT(car.Obj().Position().z, -100.0f);  // forward is -Z
    EXPECT_NEAR(car.Obj().Position().x, 0.0f, 0.5f);
}

TEST_F(CarControllerTest, SpeedStopsRisingAtItsLimit) {
    car.maxSpeed = 60.0f;
    DriveUpTo(59.0f);
    // The throttle stays fully open here, so it is the limit that keeps the speed near 60 and not
    // a lack of power.
    Seconds(5.0f);
    EXPECT_NEAR(car.speed, 60.0f, 2.0f);
}

TEST_F(CarControllerTest, BrakingStopsItAndAStandstillBrakeSelectsReverse) {
    DriveUpTo(80.0f);
    car.HoldInputs({0, 1, 0, 0, 0});
    const float from = car.Obj().Position().z;
    int steps = 0;
    // Ends at a standstill, or after 500 steps if the brakes do not hold the car.
    while (car.speed > 0.5f && steps < 500) {
        Steps(1);
        ++steps;
    }
    EXPECT_LT(steps * Clock::kFixedDelta, 4.0f);
    // The car drives towards -Z, so the start minus the present position is a positive distance:
    // from -100 to -130 makes 30 m.
    EXPECT_LT(from - car.Obj().Position().z, 45.0f);  // metres to stop from 80 km/h
    // The brake is still held. Now that the car stands, the same input selects reverse and pushes
    // it backwards.
    Seconds(2.0f);
    EXPECT_EQ(car.direction, -1);
    EXPECT_LT(car.ForwardSpeed(), -1.0f);  // backing up
    // The car is rolling backwards when the throttle opens, so it has to be stopped before
    // direction can return to 1.
    car.HoldInputs({1, 0, 0, 0, 0});
    Seconds(3.0f);
    EXPECT_EQ(car.direction, 1);
    EXPECT_GT(car.ForwardSpeed(), 1.0f);
}

struct TurnCase {
    const char* name;
    float steer;
    float headingSign;
};

class CarTurnTest : public CarControllerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CarTurnTest, TurnsTheWayItIsSteeredAndStaysOnItsWheels) {
    DriveUpTo(40.0f);
    car.HoldInputs({0.4f, 0, GetParam().steer, 0, 0});
    Seconds(2.0f);
    // The sign folds both ways into one check: a left turn to -60 times -1 gives 60, which is
    // above 45, while a turn the wrong way comes out negative.
    EXPECT_GT(Heading(car) * GetParam().headingSign, 45.0f);
    EXPECT_GT(car.Obj().Up().y, 0.95f);
    EXPECT_EQ(car.GroundedWheelCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Ways, CarTurnTest,
                         ::testing::Values(TurnCase{"right", 1.0f, 1.0f}, TurnCase{"left", -1.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, SteeringLockNarrowsWithSpeed) {
    // Read before the car moves, because the limit shrinks as the speed grows.
    const float standing = car.SteerLimit();
    DriveUpTo(140.0f);
    EXPECT_FLOAT_EQ(standing, TestCar()->steering.maxAngle);
    EXPECT_NEAR(car.SteerLimit(), TestCar()->steering.highSpeedAngle, 0.5f);
}

TEST_F(CarControllerTest, LeavesARampAtSpeedAndLandsOnItsWheels) {
    // A 15 degree ramp, 2 m high, 60 m ahead.
    const float length = 2.0f / std::tan(glm::radians(15.0f));
    SceneObject& ramp = scene.CreateObject("Ramp");
    ramp.SetPosition({0, 0, -60});
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, length, 2));
    DriveUpTo(80.0f);

    int airborne = 0, longestFlight = 0;
    float lowestUp = 1.0f;
    for (int i = 0; i < 400; ++i) {
        Steps(1);
        // Counts the steps in the air without a break and starts again at 0 when the car touches
        // down, so several short hops do not add up to one long flight.
        airborne = car.IsInAir() ? airborne + 1 : 0;
        longestFlight = std::max(longestFlight, airborne);
        lowestUp = std::min(lowestUp, car.Obj().Up().y);
    }
    EXPECT_GT(longestFlight * Clock::kFixedDelta, 1.0f);
    // An up value of 0.9 is a tilt of about 26 degrees.
    EXPECT_GT(lowestUp, 0.9f);  // it never tipped over, in the air or landing
    EXPECT_EQ(car.GroundedWheelCount(), 4);
    EXPECT_LT(car.Obj().Position().z, -120.0f);
    EXPECT_NEAR(car.Obj().Position().x, 0.0f, 1.5f);
}

TEST_F(CarControllerTest, KinematicBodyHoldsStillWhileTheEngineRevs) {
    Seconds(0.5f);
    car.Body().SetKinematic(true);
    const glm::vec3 where = car.Obj().Position();
    // Taken before the throttle opens, so the rise of the engine speed can be measured against it.
    const float idle = car.engineRPM;
    car.HoldInputs({1, 0, 0, 0, 0});
    Seconds(2.0f);
    // Compared exactly and not with a tolerance: a kinematic body must not creep at all.
    EXPECT_EQ(car.Obj().Position(), where);
    EXPECT_GT(car.engineRPM, idle + 3000.0f);
    EXPECT_EQ(car.speed, 0.0f);

    // The throttle is still held, so the car drives off as soon as physics moves it again.
    car.Body().SetKinematic(false);
    Seconds(2.0f);
    EXPECT_GT(car.speed, 20.0f);
}

TEST_F(CarControllerTest, WithoutControlOrEngineItGoesNowhere) {
    car.HoldInputs({1, 0, 0, 0, 0});
    car.SetCanControl(false);
    Seconds(2.0f);
    EXPECT_LT(car.speed, 0.5f);
    // Losing control beats even held inputs: the throttle held at 1 reads as 0.
    EXPECT_EQ(car.throttleInput, 0.0f);

    car.SetCanControl(true);
    // Control is back and the gas is still held, so from here on the dead engine alone keeps the
    // car in place.
    car.KillEngine();
    Seconds(2.0f);
    EXPECT_LT(car.speed, 0.5f);
    EXPECT_LT(car.engineRPM, 10.0f);
}

TEST_F(CarControllerTest, DelayedStartRunsTheEngineOnlyAfterTheDelay) {
    car.KillEngine();
    // Empties the list, so the check below sees just what StartEngine sets off.
    AudioSource::TakeStartedEffects();
    car.StartEngine(1.0f);
    EXPECT_TRUE(car.EngineStarting());
    EXPECT_FALSE(car.engineRunning);
    // The starter sound begins at once, although the engine itself runs only when the delay is
    // over.
    EXPECT_EQ(AudioSource::TakeStartedEffects(), std::vector<std::string>{"TestStart"});
    Seconds(0.9f);
    EXPECT_FALSE(car.engineRunning);
    // Brings the wait to 1.1 s, just past the delay of 1 s.
    Seconds(0.2f);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_FALSE(car.EngineStarting());
}

TEST_F(CarControllerTest, BoostPushesUseTheTankAndRefillsLater) {
    DriveUpTo(50.0f);
    AudioSource::TakeStartedEffects();
    car.HoldInputs({1, 0, 0, 0, 1});
    Seconds(1.0f);
    EXPECT_GT(car.boostInput, 0.0f);
    // A second of boost uses 1 / capacity of a full tank; a capacity of 4 would leave 0.75.
    EXPECT_NEAR(car.nosAmount, 1.0f - 1.0f / TestCar()->nitrous.capacity, 0.02f);
    auto started = AudioSource::TakeStartedEffects();
    EXPECT_NE(std::find(started.begin(), started.end(), "TestBoost"), started.end());

    const float tank = car.nosAmount;
    car.HoldInputs({1, 0, 0, 0, 0});
    // Half the delay has passed since the boost was let go, so the tank must not have changed yet.
    Seconds(TestCar()->nitrous.refillDelay * 0.5f);
    EXPECT_FLOAT_EQ(car.nosAmount, tank);
    // Goes past the end of the delay with at least a second to spare, in which the refill has to
    // show.
    Seconds(TestCar()->nitrous.refillDelay + 1.0f);
    EXPECT_GT(car.nosAmount, tank);
}

// The same car from the same speed, with and without the boost, over the same time.
float SpeedAfterBoosting(bool useNos, float nosMaxSpeed) {
    // Builds a new track for each call, so no run starts from what an earlier one left behind.
    rr::test::CarTrack run;
    CarController& car = run.SpawnCar();
    car.useNos = useNos;
    car.nosMaxSpeed = nosMaxSpeed;
    car.HoldInputs({1, 0, 0, 0, 1});
    run.Seconds(3.0f);
    return car.speed;
}

TEST(CarBoostTest, BoostAddsSpeedOnlyWhenInUseAndBelowItsLimit) {
    const float plain = SpeedAfterBoosting(false, 250.0f);
    EXPECT_GT(SpeedAfterBoosting(true, 250.0f), plain + 20.0f);
    // With a limit of 1 km/h the boost drops out almost as soon as the car rolls, so the result
    // matches the run without it.
    EXPECT_NEAR(SpeedAfterBoosting(true, 1.0f), plain, 1.0f);
}

TEST_F(CarControllerTest, NothingMovesWhileTheTimeScaleIsZero) {
    DriveUpTo(30.0f);
    const glm::vec3 where = car.Obj().Position();
    const std::uint64_t steps = car.PhysicsStepCount();
    Time::SetTimeScale(0.0f);
    Seconds(2.0f);
    EXPECT_EQ(car.Obj().Position(), where);
    // No physics step ran at all, which is stronger than steps in which nothing moved.
    EXPECT_EQ(car.PhysicsStepCount(), steps);
    // With the scale back at 1 a single step is enough to move the car, so its speed outlived the
    // pause.
    Time::SetTimeScale(1.0f);
    Steps(1);
    EXPECT_NE(car.Obj().Position(), where);
}

TEST_F(CarControllerTest, AnImpulseOf200DownIsFelt) {
    Seconds(0.5f);
    const float before = car.Body().Velocity().y;
    car.Body().AddForce({0, -200, 0}, ForceMode::Impulse);
    // Read straight after the push with no step between, so gravity has no share in it. The change
    // is impulse over mass: at 1000 kg it would be -0.2 m/s.
    EXPECT_NEAR(car.Body().Velocity().y - before, -200.0f / TestCar()->mass, 1e-4f);
}

TEST_F(CarControllerTest, GearShiftAndEngineSoundsFollowTheEngine) {
    // Drops the sounds started so far, so the shift found below belongs to this drive.
    AudioSource::TakeStartedEffects();
    DriveUpTo(70.0f);
    auto started = AudioSource::TakeStartedEffects();
    EXPECT_GE(std::count(started.begin(), started.end(), "TestShift"), 1);
    ASSERT_NE(car.engineSoundHigh, nullptr);
    EXPECT_GT(car.engineSoundHigh->Volume(), 0.2f);
    // The pitch is the engine's sound speed divided by the speed of the high band: 4500 over a
    // band of 6000 would give 0.75.
    EXPECT_NEAR(car.engineSoundHigh->pitch * car.Template().HighBandRpm(), car.EngineSound().SoundRpm(), 1.0f);
    EXPECT_GT(car.EngineSound().SoundRpm(), car.Template().IdleBandRpm());
    EXPECT_TRUE(car.engineSoundHigh->IsPlaying());
    car.KillEngine();
    // The volume follows the engine on the next step.
    Steps(1);
    EXPECT_EQ(car.engineSoundHigh->Volume(), 0.0f);
    ASSERT_NE(car.AudioHolder(), nullptr);
    EXPECT_EQ(car.AudioHolder()->Name(), "AllAudioSources");
}

TEST_F(CarControllerTest, HandbrakeTurnSlidesAndSkids) {
    DriveUpTo(60.0f);
    // Full steering and handbrake without throttle, to break the tyres loose at 60 km/h.
    car.HoldInputs({0, 0, 1, 1, 0});
    Seconds(0.6f);
    const auto* skid = car.Obj().Find("AllAudioSources/SkidRearLeft")->GetComponent<AudioSource>();
    EXPECT_GT(car.Wheel(2).slip, 0.3f);
    // The skid sound has to be heard while the wheel slips, so the slide and its sound are checked
    // together.
    EXPECT_GT(skid->Volume(), 0.3f);
}

TEST_F(CarControllerTest, BrakeLightsShineWithTheBrakeOrWhenToldTo) {
    auto* light = car.Obj().Find("BrakeLights/Left")->GetComponent<BrakeLight>();
    DriveUpTo(40.0f);
    Steps(1);
    EXPECT_EQ(light->intensity, 0.0f);
    car.HoldInputs({0, 0.5f, 0, 0, 0});
    // The light takes up the new brake value within one step, here half the brake and so half the
    // brightness.
    Steps(1);
    EXPECT_FLOAT_EQ(light->intensity, 0.5f * light->maxLightIntensity);
    car.HoldInputs({1, 0, 0, 0, 0});
    // The throttle is held and the brake is free, so the full brightness can come from this switch
    // alone.
    light->ShowLights = true;
    Steps(1);
    EXPECT_FLOAT_EQ(light->intensity, light->maxLightIntensity);
}

TEST_F(CarControllerTest, ATemplateThatCannotDriveGivesALineAndTheStockCar) {
    Log::Clear();
    CarTemplate wheelless;
    wheelless.name = "Sled";
    // First way in: the car is made from an assembly template. It must still come out with four
    // wheels, although the given template has none.
    SceneObject& o = world.Instantiate(CarAssembly::MakeTemplate(std::make_shared<const CarTemplate>(wheelless)));
    auto* sled = o.GetComponent<CarController>();
    ASSERT_NE(sled, nullptr);
    EXPECT_EQ(sled->WheelCount(), 4);
    // Cleared again so that the line checked below stems from the second way in, where the
    // component is added directly.
    Log::Clear();
    CarController& bare = scene.CreateObject("Bare").AddComponent<CarController>(std::make_shared<const CarTemplate>(wheelless));
    EXPECT_TRUE(Log::Contains("car template \"Sled\" cannot drive"));
    EXPECT_EQ(bare.WheelCount(), 4);
    // Runs the fallback car as well, since being built does not prove that it can be stepped.
    Steps(2);
}

struct DeviceCase {
    const char* name;
    ControllerType controller;
    MobileControlMode mode;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the shared input state alone.
    void (*press)();
    float throttle;
    float steer;
};

class CarDeviceTest : public CarControllerTest, public ::testing::WithParamInterface<DeviceCase> {
protected:
    // Keys and touch controls are program-wide, so a pressed key would otherwise carry over into
    // the next case.
    void TearDown() override {
        Input::Reset();
        MobileInput::Reset();
    }
};

TEST_P(CarDeviceTest, ReadsTheInputSourceTheSettingsName) {
    const DeviceCase& c = GetParam();
    VehicleSettings::SetController(c.controller);
    VehicleSettings::SetMobileMode(c.mode);
    c.press();
    // Inputs are read during a step, so the settings and the presses have to be in place before
    // it.
    Steps(1);
    EXPECT_FLOAT_EQ(car.throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(car.steerInput, c.steer);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CarDeviceTest,
    ::testing::Values(
        DeviceCase{"keyboard", ControllerType::Keyboard, MobileControlMode::Buttons,
                   [] {
                       // The screen's gas is pressed too, yet the throttle reads 1 and not more.
                       Input::SetKey(Key::W, true);
                       Input::SetKey(Key::Right, true);
                       MobileInput::Current().gas = 1;
                   }, 1, 1},
        DeviceCase{"keyboard_ignores_screen", ControllerType::Keyboard, MobileControlMode::Buttons,
                   [] {
                       // The keyboard setting turns the touch controls off, so both values stay 0.
                       MobileInput::Current().gas = 1;
                       MobileInput::Current().left = 1;
                   }, 0, 0},
        DeviceCase{"buttons", ControllerType::Mobile, MobileControlMode::Buttons,
                   [] {
                       // In button mode the left button decides the steering and the tilt of 0.5
                       // is ignored.
                       MobileInput::Current().gas = 1;
                       MobileInput::Current().left = 1;
                       MobileInput::Current().tilt = 0.5f;
                   },
                   1, -1},
        DeviceCase{"tilt", ControllerType::Mobile, MobileControlMode::Tilt,
                   [] {
                       // The same touches as in the case before, but in tilt mode the tilt steers
                       // and the left button is ignored.
                       MobileInput::Current().gas = 1;
                       MobileInput::Current().left = 1;
                       MobileInput::Current().tilt = 0.5f;
                   },
                   1, 0.5f},
        // The keys add to a finger's wheel; with no steering key the wheel keeps its say.
        DeviceCase{"wheel_and_keys", ControllerType::Mobile, MobileControlMode::SteeringWheel,
                   [] {
                       MobileInput::Current().steeringWheel = -0.25f;
                       Input::SetKey(Key::W, true);
                   },
                   1, -0.25f},
        // A steering key wins over the on-screen steering, tilt included (a desktop has no tilt).
        DeviceCase{"keys_over_tilt", ControllerType::Mobile, MobileControlMode::Tilt,
                   [] {
                       // No gas is given, so the throttle stays 0, and the key's 1 replaces the
                       // tilt of -0.5 instead of being added to it.
                       MobileInput::Current().tilt = -0.5f;
                       Input::SetKey(Key::D, true);
                   },
                   0, 1},
        DeviceCase{"pad", ControllerType::Mobile, MobileControlMode::Buttons,
                   [] {
                       // The pad works although the settings name the touch controls. The stick's
                       // 0.6 arrives as 0.5, so its raw value is not passed straight through.
                       Gamepads::SetAxis(0, PadAxis::RightTrigger, 1.0f);
                       Gamepads::SetAxis(0, PadAxis::LeftX, 0.6f);
                   },
                   1, 0.5f},
        DeviceCase{"pad_on_keyboard", ControllerType::Keyboard, MobileControlMode::Buttons,
                   [] { Gamepads::SetAxis(0, PadAxis::LeftX, -1.0f); }, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarControllerTest, HeldInputsBeatTheDevicesUntilReleased) {
    Input::SetKey(Key::W, true);
    // W is down, but the held throttle of 0 wins. The steering of -2 is out of range on purpose.
    car.HoldInputs({0, 0.5f, -2.0f, 0, 0});
    Steps(1);
    EXPECT_EQ(car.throttleInput, 0.0f);
    EXPECT_EQ(car.brakeInput, 0.5f);
    EXPECT_EQ(car.steerInput, -1.0f);  // clamped
    // The key was down all along, so the devices take over again on the very next step.
    car.ReleaseInputs();
    Steps(1);
    EXPECT_EQ(car.throttleInput, 1.0f);
    // Lifts the W key, whose state does not belong to this fixture's car and would outlive the
    // test.
    Input::Reset();
}

// A game's car forcing its throttle, the way the countdown holds the gas down.
struct ForcedGasCar : CarController {
    using CarController::CarController;
    int throttleReads = 0;
    // Counts its calls, so the test can show that the controller asks through this accessor and
    // does so once per step.
    float ThrottleInput() override {
        ++throttleReads;
        return 1.0f;
    }
};

TEST_F(CarControllerTest, AGamesCarCanForceAnInputThroughItsAccessor) {
    // Placed 20 m to the side because the fixture's own car is already on the track.
    SceneObject& o = world.Instantiate(CarAssembly::MakeTemplate(TestCar(), CarAssembly::Maker<ForcedGasCar>()),
                                       glm::vec3(20, 0.05f, 0), glm::quat(1, 0, 0, 0));
    auto* forced = o.GetComponent<ForcedGasCar>();
    ASSERT_NE(forced, nullptr);
    Seconds(2.0f);
    EXPECT_GT(forced->speed, 20.0f);
    EXPECT_EQ(forced->throttleReads, static_cast<int>(forced->PhysicsStepCount()));  // once per step
}

// Two fresh worlds, the same car and the same inputs: the same transforms to the last bit.
std::vector<float> DriveScript() {
    // A new track on each call, so the two runs share no world that could explain a match or a
    // difference.
    rr::test::CarTrack run;
    SceneObject& ramp = run.scene.CreateObject("Ramp");
    ramp.SetPosition({0, 0, -40});
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, 8, 1.5f));
    CarController& car = run.SpawnCar();
    // Four phases that cover full throttle, boost, steering both ways, and braking with the
    // handbrake, so many parts of the simulation take part.
    const DriveInputs script[] = {{1, 0, 0, 0, 0}, {1, 0, 0.3f, 0, 1}, {0.5f, 0, -1, 0, 0}, {0, 1, 0.2f, 1, 0}};
    std::vector<float> out;
    for (const DriveInputs& in : script) {
        car.HoldInputs(in);
        run.Seconds(1.5f);
        const glm::vec3 p = car.Obj().Position();
        const glm::quat q = car.Obj().Rotation();
        // Eight numbers for each of the four phases, 32 in all. The record after every phase shows
        // a difference even if the runs should meet again later.
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z, car.engineRPM});
    }
    return out;
}

TEST(CarDeterminismTest, SameInputsFromTheSameStartGiveTheSamePositions) {
    const std::vector<float> first = DriveScript();
    const std::vector<float> second = DriveScript();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes and not values, so the smallest rounding difference fails. The sizes are
    // compared first because the length is taken from the first run.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace

namespace {

// The impact one-shots of the car's knock source started since the last call, by clip name.
std::vector<std::string> Knocks() {
    std::vector<std::string> knocks;
    // Taking the list also empties it, so a sound is reported once and sounds other than the three
    // below are dropped.
    for (std::string& name : AudioSource::TakeStartedEffects())
        if (name == "TestLanding" || name == "TestHit" || name == "TestScrape") knocks.push_back(name);
    return knocks;
}

TEST(CarKnockTest, AJumpLandsWithOneKnockAndARailGrazedIsAScrape) {
    rr::test::CarTrack track;
    CarController& car = track.SpawnCar();
    // A jump, then a rail beside the road turned 8 degrees into the car's path.
    const float length = 2.0f / std::tan(glm::radians(15.0f));
    SceneObject& ramp = track.scene.CreateObject("Ramp");
    ramp.SetPosition({0, 0, -60});
    ramp.AddComponent<ConvexCollider>(ConvexCollider::Wedge(6, length, 2));
    SceneObject& rail = track.scene.CreateObject("Rail");
    rail.SetPosition({1.6f, 0.5f, -150});
    // Turns the far end of the rail to the left, across the line of the car, so that it is met at
    // a shallow angle.
    rail.SetRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(0, 1, 0)));
    rail.AddComponent<BoxCollider>(glm::vec3(0.3f, 1.0f, 80.0f));
    car.HoldInputs({1, 0, 0, 0, 0});
    for (int i = 0; i < 1000 && car.speed < 80.0f; ++i) track.Steps(1);
    // Throws away the knocks made while gathering speed, so the list below starts from here.
    Knocks();
    std::vector<std::string> knocks;
    for (int i = 0; i < 500; ++i) {
        track.Steps(1);
        // Collected after each step, which keeps the knocks in the order they happened; the check
        // on the first one depends on that.
        for (std::string& k : Knocks()) knocks.push_back(k);
    }
    ASSERT_FALSE(knocks.empty());
    EXPECT_EQ(knocks[0], "TestLanding");
    // Exactly one: wheels that touch down one after the other, or a small bounce, must not knock
    // again.
    EXPECT_EQ(std::count(knocks.begin(), knocks.end(), "TestLanding"), 1);
    EXPECT_EQ(std::count(knocks.begin(), knocks.end(), "TestHit"), 0) << "sliding along a rail is no head-on hit";
    EXPECT_GE(std::count(knocks.begin(), knocks.end(), "TestScrape"), 1);
}

}  // namespace
