/*
 * Checks on a small hand-built world that a barrel's hit sound starts when the object tagged
 * Player strikes it, not when an untagged rock does, and that a hit during playback leaves the
 * sound running. The fixture raises collisions directly, so no physics is involved, and time moves
 * in fixed ticks.
 */
#include "level_run/ObstacleSound.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Collision.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/sound/AudioClip.hpp"
#include "platform/sound/AudioSource.hpp"

namespace rr {
namespace {

class ObstacleSoundTest : public ::testing::Test {
protected:
    ObstacleSoundTest() {
        // A one-second thud that would play on its own the moment the level starts.
        hit.clip = std::make_shared<const AudioClip>("Thud", 1000, std::vector<float>(1000, 0.1f));
        hit.playOnAwake = true;
        hit.Play();
        obstacle.AddComponent<ObstacleSound>();
        car.SetTag("Player");
        Seconds(0.1);
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole tick: 0.1 s gives 6.5, cut to 6.
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) world.Tick(1.0 / 60.0);
    }
    void HitBy(SceneObject& other) {
        Collision collision;
        collision.other = &other;
        obstacle.RaiseCollisionBegan(collision);
    }

    // Members are initialised in this order, so the world must stay ahead of the references taken
    // from it.
    World world;
    Scene& scene = world.CreateScene("level");
    SceneObject& obstacle = scene.CreateObject("Barrel");
    AudioSource& hit = obstacle.AddComponent<AudioSource>();
    SceneObject& car = scene.CreateObject("Car");
};

TEST_F(ObstacleSoundTest, ItIsSilentUntilThePlayersCarHitsIt) {
    EXPECT_FALSE(hit.IsPlaying());
    SceneObject& rock = scene.CreateObject("Rock");
    HitBy(rock);
    EXPECT_FALSE(hit.IsPlaying());
    HitBy(car);
    EXPECT_TRUE(hit.IsPlaying());
}

TEST_F(ObstacleSoundTest, AHitWhileTheSoundPlaysDoesNotRestartIt) {
    HitBy(car);
    Seconds(0.5);
    const float played = hit.PlaybackTime();
    ASSERT_GT(played, 0.4f);
    HitBy(car);
    EXPECT_FLOAT_EQ(hit.PlaybackTime(), played);
    // 0.5 s plus 0.6 s passes the end of the one-second clip; a restarted clip would still be
    // playing at 0.6 s.
    Seconds(0.6);
    EXPECT_FALSE(hit.IsPlaying());
    HitBy(car);
    EXPECT_TRUE(hit.IsPlaying()) << "once it has ended, the next hit sounds again";
}

}  // namespace
}  // namespace rr
