/*
 * Checks that a crash moves the fire effect onto the car for two seconds and then returns it to
 * its own parent. The helper builds an idle fire under a parent and links it to the component, and
 * the fixture notes that parent before any crash moves the fire. The tests call the crash effect
 * directly and step the time to either side of the two-second limit.
 */
#include "level_run/GameplayParticleSystems.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

// The level's effects as its scene document lays them out: the fire, idle, under the component.
GameplayParticleSystems& AddEffects(SceneObject& parent) {
    ParticleSystem& fire = parent.CreateChild("Fire").AddComponent<ParticleSystem>();
    // Kept from starting by itself, so that playing later can only come from the crash call.
    fire.playOnAwake = false;
    fire.simulationSpace = SimulationSpace::World;
    GameplayParticleSystems& effects = parent.AddComponent<GameplayParticleSystems>();
    effects.Fire = &fire;
    return effects;
}

class GameplayParticleSystemsTest : public StuntCarFixture {
protected:
    GameplayParticleSystems& effects = AddEffects(scene.CreateObject("Effects"));
    ParticleSystem& fire = *effects.Fire.Get();
    // Must be read before the first crash, because the fire's parent is the car while it burns.
    SceneObject* home = fire.Obj().Parent();
    StuntCar& car = Spawn();
};

TEST_F(GameplayParticleSystemsTest, TheFireBurnsOnTheCarForTwoSecondsThenGoesHome) {
    // The car is driven so that the later position check shows the fire following it and not
    // merely staying put.
    car.HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    effects.PlayCarHitFire();
    EXPECT_TRUE(fire.IsPlaying());
    EXPECT_EQ(fire.Obj().Parent(), &car.Obj());
    EXPECT_LT(glm::length(fire.Obj().Position() - car.Obj().Position()), 1e-3f);

    Seconds(1.9f);
    EXPECT_TRUE(fire.IsPlaying());
    EXPECT_LT(glm::length(fire.Obj().Position() - car.Obj().Position()), 1e-3f) << "it rides with the car";
    // 1.9 + 0.2 = 2.1 s, just past the end of the burn.
    Seconds(0.2f);
    EXPECT_FALSE(fire.IsPlaying());
    EXPECT_EQ(fire.Obj().Parent(), home);
    EXPECT_FALSE(effects.FireRoutine.IsRunning());
}

TEST_F(GameplayParticleSystemsTest, ASecondCrashWhileItBurnsStartsTheTwoSecondsAgain) {
    effects.PlayCarHitFire();
    Seconds(1.5f);
    effects.PlayCarHitFire();
    // The first crash's two seconds ended long ago, but only 1.9 s have passed since the second,
    // which is due to end at 1.5 + 2.0 = 3.5 s.
    Seconds(1.9f);  // 3.4 s after the first crash
    EXPECT_TRUE(fire.IsPlaying());
    EXPECT_EQ(fire.Obj().Parent(), &car.Obj());
    Seconds(0.2f);
    EXPECT_FALSE(fire.IsPlaying());
}

}  // namespace
}  // namespace rr::test
