/*
 * Wrecks the car in a running level and follows the sequence on the clock. The life is taken, the
 * brake released and the fire put out between 1.85 s and 2.1 s, the car is driving again from its
 * spawn point by 3.1 s, and the wreck ends with the wheel models back by 4.1 s. The tests read the
 * state between those moments, so their waits add up from the call to DestroyCar and depend on one
 * another.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "audio/SoundManager.hpp"
#include "level_run/DestructableWheels.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/GameplayParticleSystems.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioClip.hpp"
#include "support/GameFixture.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr::test {
namespace {

// The first level, driven in the real game, with the car just released after the countdown.
class StuntCarWreckTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(0);
        LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);
        // Loading and the countdown take many frames, so the scene is polled until the car exists,
        // its body is free and the game is not paused. A negative result means that the frame
        // limit ran out first.
        const int frames = FramesUntil(
            [] {
                Gameplay* run = Gameplay::Instance;
                StuntCar* car = run ? run->playerCar.Get() : nullptr;
                return car && !car->Body().IsKinematic() && !run->gamePaused;
            },
            60 * 30);
        ASSERT_GE(frames, 0) << "the level never released the car";
        // The members are filled only now, because the level's objects do not exist before loading
        // has finished.
        run = Gameplay::Instance;
        car = run->playerCar.Get();
        spawn = Level::Instance->CurrentSpawnPoint.Get()->Position();
        car->HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        Seconds(1.5);
        car->ReleaseInputs();
        // The car has to be well away from its spawn point, or the later check that it came back
        // would prove nothing.
        ASSERT_GT(glm::length(car->Obj().Position() - spawn), 5.0f);
    }

    bool WheelModelsShown() const {
        for (SceneObject* wheel : car->WheelModels())
            if (!wheel->ActiveSelf()) return false;
        // An empty list counts as not shown, so a car without wheel models cannot pass.
        return !car->WheelModels().empty();
    }
    // True only if each loose wheel is visible and moved by physics. A single hidden or kinematic
    // wheel makes it false, as does having none.
    bool LooseWheelsFlying() const {
        const DestructableWheels* loose = car->destructableWheels.Get();
        if (!loose || loose->Wheels.empty()) return false;
        for (size_t i = 0; i < loose->Wheels.size(); ++i)
            if (!loose->Wheels[i].Get()->ActiveSelf() || loose->wheelRigidbodies[i].Get()->IsKinematic()) return false;
        return true;
    }

    Gameplay* run = nullptr;
    StuntCar* car = nullptr;
    glm::vec3 spawn{0.0f};
};

TEST_F(StuntCarWreckTest, AWreckBurnsThrowsTheWheelsAndRespawnsTheCarForOneLife) {
    ASSERT_EQ(run->RemainingLives(), 2);
    car->DestroyCar();

    EXPECT_TRUE(car->IsCarDestroyed);
    EXPECT_TRUE(run->gamePaused) << "the level timer holds";
    EXPECT_FALSE(run->MainPanel.Get()->ActiveSelf());
    EXPECT_TRUE(car->permanentBrake);
    EXPECT_FALSE(SoundManager::Instance->PlayCarSounds);
    const AudioSource* effects = SoundManager::Instance->SFXSource;
    ASSERT_TRUE(effects->clip);
    EXPECT_EQ(effects->clip->Name(), "Blast");
    EXPECT_TRUE(effects->IsPlaying());
    const ParticleSystem* fire = GameplayParticleSystems::Instance->Fire.Get();
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_EQ(fire->Obj().Parent(), &car->Obj()) << "the fire burns on the car";
    EXPECT_FALSE(WheelModelsShown());
    EXPECT_TRUE(LooseWheelsFlying());

    Seconds(0.5);
    car->DestroyCar();  // a second hit on the wreck is the same wreck
    // 1.85 s after the first hit the life is still there. Had the second hit counted as a new
    // wreck, its own life would have gone before the final check at 4.1 s.
    Seconds(1.35);
    EXPECT_EQ(run->RemainingLives(), 2);
    EXPECT_TRUE(car->permanentBrake);

    Seconds(0.25);  // 2.1 s after the wreck
    EXPECT_EQ(run->RemainingLives(), 1);
    EXPECT_FALSE(car->permanentBrake);
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_NE(fire->Obj().Parent(), &car->Obj());
    // Respawning does not end the wreck: the flag stays set until the wheel models return.
    EXPECT_TRUE(car->IsCarDestroyed);

    Seconds(1.0);  // 3.1 s
    EXPECT_LT(glm::length(car->Obj().Position() - spawn), 1.0f) << "back at the spawn point";
    EXPECT_FALSE(run->gamePaused);
    EXPECT_FALSE(LooseWheelsFlying());
    EXPECT_FALSE(WheelModelsShown()) << "the wheel models come back with the end of the wreck";

    Seconds(1.0);  // 4.1 s
    EXPECT_FALSE(car->IsCarDestroyed);
    EXPECT_TRUE(WheelModelsShown());
    EXPECT_EQ(run->RemainingLives(), 1);
}

float EngineLevel(const StuntCar& car) {
    // The sum of the layers' gains is 0 only when the engine is wholly silent, whichever layer was
    // playing.
    const EngineSoundMix::Layers& g = car.EngineSound().Gains();
    return g.idle + g.low + g.lowOff + g.high + g.highOff;
}

TEST_F(StuntCarWreckTest, TheEngineDiesAtTheWreckIdlesAfterItAndTheMusicGoesOnWhereItWas) {
    car->HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Seconds(0.5);
    const AudioSource* music = SoundManager::Instance->MusicSource;
    ASSERT_TRUE(music->IsPlaying());
    const float rpmBefore = car->EngineSound().SoundRpm();
    // The engine must be revving well above idle, or a fall in pitch could not be told apart.
    ASSERT_GT(rpmBefore, car->Template().LowBandRpm());
    car->DestroyCar();
    const float musicAt = music->PlaybackTime();
    Seconds(0.7);
    EXPECT_LT(car->EngineSound().SoundRpm(), rpmBefore * 0.8f) << "its pitch falls";
    EXPECT_LT(EngineLevel(*car), 0.9f) << "and its level";
    Seconds(0.8);  // 1.5 s
    EXPECT_FLOAT_EQ(EngineLevel(*car), 0.0f);
    EXPECT_NEAR(music->PlaybackTime(), musicAt, 1e-3f) << "the music waits";

    Seconds(0.7);  // 2.2 s: respawned, the wheels not yet back
    EXPECT_FLOAT_EQ(car->EngineSound().SoundRpm(), car->Template().IdleBandRpm());
    EXPECT_FLOAT_EQ(car->EngineSound().Gains().idle, 1.0f);
    ASSERT_TRUE(music->IsPlaying());
    EXPECT_GT(music->PlaybackTime(), musicAt) << "it goes on from where it was, not from the start";
    // By the timing above the respawn comes no earlier than 1.85 s, so at 2.2 s the music can have
    // played on for about 0.35 s if it resumes with it.
    EXPECT_LT(music->PlaybackTime(), musicAt + 0.5f);
}

TEST_F(StuntCarWreckTest, AWreckAfterTheRespawnIsANewOneAndCostsTheNextLife) {
    car->DestroyCar();
    // 3.5 s falls between the car's release and the return of its wheels, so the destroyed flag is
    // still set from the first wreck.
    Seconds(3.5);
    ASSERT_EQ(run->RemainingLives(), 1);
    ASSERT_TRUE(car->IsCarDestroyed);

    car->DestroyCar();  // the car is driving again, its wheels not yet back
    // This is 4.5 s after the first wreck, past the point where its end clears the flag if nothing
    // stops it.
    Seconds(1.0);
    EXPECT_TRUE(car->IsCarDestroyed) << "the first wreck's end must not clear the second";
    // 2.1 s after the second wreck, when its own life is due.
    Seconds(1.1);
    EXPECT_EQ(run->RemainingLives(), 0);
    EXPECT_TRUE(car->IsCarDestroyed);
}

}  // namespace
}  // namespace rr::test
