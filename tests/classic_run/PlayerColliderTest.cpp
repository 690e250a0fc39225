/*
 * Checks how the car's contact with tagged volumes becomes a rule of the run: checkpoints move the
 * spawn point, while respawn zones and hurdles start a failure and then a shared lockout. Entries
 * are raised by tag, by name, or by really moving the car into a volume.
 */
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"

namespace rr::test {
namespace {

class PlayerColliderTest : public ClassicRunFixture {
protected:
    void SetUp() override {
        ClassicRunFixture::SetUp();
        StartDriving(1);
    }
    // Picks a volume by name where Enter would take the nearest, and tells both sides, volume and
    // car, as a real contact does.
    void EnterNamed(const std::string& name) {
        SceneObject& volume = Find(name);
        volume.RaiseTriggerEntered(Car().Obj());
        Car().Obj().RaiseTriggerEntered(volume);
    }
};

TEST_F(PlayerColliderTest, RespawnZonesAndHurdlesShareAOneSecondLockout) {
    ASSERT_TRUE(Enter("Respawner"));
    Seconds(0.5);
    ASSERT_TRUE(Enter("Hurdle"));
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_FALSE(Collider().HurdleHit);
    EXPECT_EQ(Count(Sounds(), "Explosion"), 0);
    // The lockout is over by now, so the next entry is the second failure and brings the offer.
    Seconds(2.0);
    EXPECT_FALSE(Shows("RespawnWatchAd"));  // only the first entry ran the ladder
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_TRUE(Shows("RespawnWatchAd"));
}

TEST_F(PlayerColliderTest, TheLockoutWaitsWhileTheGameIsPaused) {
    ASSERT_TRUE(Enter("Respawner"));
    Run().PauseGame();
    // Three times the lockout in real time; it must still hold, as it runs on scaled time.
    Seconds(3.0);
    EXPECT_TRUE(Collider().isRespawning);
    Run().ResumeGame();
    Seconds(1.05);
    EXPECT_FALSE(Collider().isRespawning);
}

TEST_F(PlayerColliderTest, TheSpawnPointIsTheLastCheckpointEnteredInAnyOrder) {
    EnterNamed("Checkpoint2");
    EnterNamed("Checkpoint1");
    EXPECT_EQ(LevelHandler::Instance->CurrentSpawnPoint.Get(), &Find("Checkpoint1"));
    EXPECT_FALSE(Find("Checkpoint2").ActiveSelf());
    ASSERT_TRUE(Enter("Respawner"));
    Seconds(2.1);
    EXPECT_NEAR(Car().Obj().Position().z, kCheckpoint1.z, 0.3f);
}

TEST_F(PlayerColliderTest, OtherTagsDoNothing) {
    // The object keeps its name, so this shows that the tag alone decides.
    Find("Respawner").SetTag("Scenery");
    EnterNamed("Respawner");
    EXPECT_FALSE(Collider().isRespawning);
    EXPECT_FALSE(Run().SecondLifeUsed());
}

TEST_F(PlayerColliderTest, DrivingIntoAVolumeRaisesTheRule) {
    Car().Teleport(kCheckpoint2, Car().Obj().Rotation());
    // Nothing is raised by hand here: the physics steps in this time must find the overlap
    // themselves.
    Seconds(0.1);
    EXPECT_FALSE(Find("Checkpoint2").ActiveSelf());
    EXPECT_EQ(LevelHandler::Instance->CurrentSpawnPoint.Get(), &Find("Checkpoint2"));
}

}  // namespace
}  // namespace rr::test
