/*
 * Drives particle systems through a real world in frames of 1/60 s and checks particle counts,
 * playback state and the particles' own data. A test sets the public fields first, then lets ticks
 * emit or calls Emit for an exact number, and reads the result from Particles() or
 * ParticleCount(). Many expectations rest on counting frames, so a change to the frame length or
 * to when a tick emits shifts them.
 */
#include "platform/effects/ParticleSystem.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/World.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60;

// Gives each test a new world with one playing candidate, the system on Fire. The world is
// declared first because the scene, object and system are references to things made through it.
class ParticleSystemTest : public ::testing::Test {
protected:
    World world;
    Scene& scene = world.CreateScene("test");
    SceneObject& fire = scene.CreateObject("Fire");
    ParticleSystem& system = fire.AddComponent<ParticleSystem>();

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
};

TEST_F(ParticleSystemTest, ABurstEmitsExactlyItsCount) {
    system.emissionRate = 0.0f;
    system.startLifetime = 10.0f;
    system.bursts = {{0.1f, 30}};
    // Five frames make 0.083 s, short of the burst at 0.1 s; the two after them bring it to 0.117
    // s. With the rate at zero, the burst is the sole source of particles.
    Ticks(5);
    EXPECT_EQ(system.ParticleCount(), 0u);
    Ticks(2);  // 0.1 s is reached on the sixth frame
    EXPECT_EQ(system.ParticleCount(), 30u);
    Ticks(60);
    EXPECT_EQ(system.ParticleCount(), 30u) << "a burst fires once per cycle";
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsEveryCycle) {
    system.emissionRate = 0.0f;
    system.startLifetime = 10.0f;
    system.duration = 0.5f;
    system.bursts = {{0.0f, 7}};
    // 29 frames are 0.483 s, still in the first cycle, and the 30th reaches 0.5 s. The long
    // lifetime keeps the first seven alive, so the second burst adds up to 14.
    Ticks(29);
    EXPECT_EQ(system.ParticleCount(), 7u);
    Ticks(1);
    EXPECT_EQ(system.ParticleCount(), 14u) << "the second cycle begins at 0.5 s, with its burst";
    Ticks(29);
    EXPECT_EQ(system.ParticleCount(), 14u);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsAfterItsDurationAndDiesWithItsLastParticle) {
    system.loop = false;
    system.duration = 0.5f;
    system.emissionRate = 20.0f;
    // 0.24 s lies between 14 frames (0.233 s) and 15 frames (0.25 s). A particle born as emission
    // ends is therefore still there after the 14 ticks below and gone after one more.
    system.startLifetime = 0.24f;
    Ticks(29);
    EXPECT_TRUE(system.IsPlaying());
    Ticks(1);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive()) << "its particles live on";
    const size_t left = system.ParticleCount();
    EXPECT_GT(left, 0u);
    Ticks(14);
    EXPECT_TRUE(system.IsAlive());
    EXPECT_LE(system.ParticleCount(), left) << "no emission after the duration";
    Ticks(1);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndStopClearRemovesThem) {
    system.emissionRate = 60.0f;
    system.startLifetime = 0.5f;
    // Half a second at 60 a second makes about 30 particles, and the lifetime is just as long, so
    // hardly any have died when Stop is called.
    Ticks(30);
    system.Stop();
    const size_t stopped = system.ParticleCount();
    EXPECT_GT(stopped, 20u);
    // Half a lifetime later the older particles are gone and the younger remain. The next 16
    // frames make 31 in all, one more than the 30 that the youngest can live.
    Ticks(15);
    EXPECT_GT(system.ParticleCount(), 0u);
    EXPECT_LT(system.ParticleCount(), stopped);
    Ticks(16);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());

    // A system that has died out can be played again. This time the particles go within the Stop
    // call itself, with no tick in between.
    system.Play();
    Ticks(10);
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesParticles) {
    system.startLifetime = 2.0f;
    Ticks(30);
    // A copy, so that later ticks can't change what is compared.
    const std::vector<Particle> before = system.Particles();
    ASSERT_FALSE(before.empty());
    Time::SetTimeScale(0.0f);
    // These ticks run but add no time: playback stays at the 30 / 60 = 0.5 s reached before the
    // freeze.
    Ticks(30);
    ASSERT_EQ(system.ParticleCount(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(system.Particles()[i].position, before[i].position);
        EXPECT_EQ(system.Particles()[i].age, before[i].age);
    }
    EXPECT_FLOAT_EQ(system.PlaybackTime(), 0.5f);
}

TEST_F(ParticleSystemTest, ColorFollowsTheGradientOverLifetime) {
    system.emissionRate = 0.0f;
    system.startLifetime = 1.0f;
    system.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    system.colorOverLifetime = Gradient::Between({1, 1, 1, 1}, {0, 0, 0, 0});
    system.Emit(1);
    // Halfway through the 1 s lifetime the gradient gives 0.5 in all channels, and it multiplies
    // the start colour: red 1 becomes 0.5, green 0.5 becomes 0.25, alpha 1 becomes 0.5.
    Ticks(30);
    const glm::vec4 c = system.Particles().at(0).color;
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    EXPECT_NEAR(c.g, 0.25f, 1e-3);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    ParticleSystem& twin = scene.CreateObject("Twin").AddComponent<ParticleSystem>();
    ParticleSystem& other = scene.CreateObject("Other").AddComponent<ParticleSystem>();
    // The first two keep the default seed, so they must agree although they sit on different
    // objects.
    other.seed = 2;
    // A range makes the speed a random draw too, so the seed shows in length as well as direction.
    for (ParticleSystem* s : {&system, &twin, &other}) s->startSpeed = ParticleRange(1.0f, 6.0f);
    Ticks(20);
    ASSERT_EQ(system.ParticleCount(), twin.ParticleCount());
    ASSERT_GT(system.ParticleCount(), 0u);
    for (size_t i = 0; i < system.ParticleCount(); ++i)
        EXPECT_EQ(system.Particles()[i].velocity, twin.Particles()[i].velocity);
    EXPECT_NE(system.Particles()[0].velocity, other.Particles()[0].velocity);
}

TEST_F(ParticleSystemTest, ShapesEmitWhereTheySay) {
    // Keeps the system from starting by itself, so the particles checked are those from Emit.
    system.playOnAwake = false;
    system.startSpeed = 2.0f;
    system.shapeRadius = 0.5f;

    system.shape = EmitterShape::Cone;
    system.coneAngle = 30.0f;
    system.Emit(200);
    for (const Particle& p : system.Particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 1e-6) << "from the cone's base disc";
        EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
        // The dot product of two unit vectors is the cosine of the angle between them, so staying
        // within 30 degrees of straight up means at least cos 30, about 0.866.
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), glm::vec3(0, 1, 0)), std::cos(glm::radians(30.0f)) - 1e-5f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4);
    }

    system.Clear();
    system.shape = EmitterShape::Sphere;
    system.Emit(200);
    for (const Particle& p : system.Particles()) {
        EXPECT_LE(glm::length(p.position), 0.5f + 1e-5f);
        // Position is measured from the sphere's centre, so a velocity leading outwards has a
        // positive dot product with it; the small allowance is for rounding near the centre.
        EXPECT_GT(glm::dot(p.position, p.velocity), -1e-6f) << "outwards";
    }

    system.Clear();
    system.shape = EmitterShape::Point;
    system.Emit(1);
    EXPECT_EQ(system.Particles()[0].position, glm::vec3(0.0f));
    EXPECT_EQ(system.Particles()[0].velocity, glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    system.playOnAwake = false;
    system.shape = EmitterShape::Point;
    system.startSpeed = 5.0f;
    system.gravityModifier = 1.0f;
    system.startLifetime = 5.0f;
    system.Emit(1);
    Ticks(60);
    // Sixty frames are one second, so the upward 5 loses kGravity once.
    EXPECT_NEAR(system.Particles()[0].velocity.y, 5.0f - ParticleSystem::kGravity, 1e-3);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem& trail = scene.CreateObject("Trail").AddComponent<ParticleSystem>();
    for (ParticleSystem* s : {&system, &trail}) {
        s->playOnAwake = false;
        s->shape = EmitterShape::Point;
        s->startSpeed = 0.0f;
    }
    trail.simulationSpace = SimulationSpace::World;
    system.Emit(1);
    trail.Emit(1);
    // No tick runs between emission and the move, so any difference below comes from the
    // simulation space alone.
    fire.SetPosition({10, 0, 0});
    trail.Obj().SetPosition({10, 0, 0});
    EXPECT_EQ(system.WorldPosition(system.Particles()[0]), glm::vec3(10, 0, 0)) << "local particles move along";
    EXPECT_EQ(trail.WorldPosition(trail.Particles()[0]), glm::vec3(0, 0, 0));
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndStopWithTheirParent) {
    ParticleSystem& smoke = fire.CreateChild("Smoke").AddComponent<ParticleSystem>();
    // Set before the first tick, so that tick must leave both systems idle.
    for (ParticleSystem* s : {&system, &smoke}) s->playOnAwake = false;
    Ticks(1);
    EXPECT_FALSE(smoke.IsPlaying());

    system.Play();
    EXPECT_TRUE(smoke.IsPlaying());
    Ticks(30);
    system.Stop(false, false);
    EXPECT_TRUE(smoke.IsPlaying()) << "asked to leave the children alone";
    // Empties the parent alone. IsAlive() also asks the children, so it stays true until the smoke
    // is gone too, while IsAlive(false) looks at the parent's own state.
    system.Clear(false);
    EXPECT_TRUE(system.IsAlive()) << "the smoke keeps the fire alive";
    EXPECT_FALSE(system.IsAlive(false));

    system.Stop(true);
    EXPECT_FALSE(smoke.IsPlaying());
    EXPECT_EQ(smoke.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    system.maxParticles = 25;
    // The surplus 75 are dropped, not kept for later.
    system.Emit(100);
    EXPECT_EQ(system.ParticleCount(), 25u);
}

}  // namespace
