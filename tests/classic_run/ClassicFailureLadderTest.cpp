/*
 * Takes a car through one failure after another in level 1 and checks what each rung of the ladder
 * gives. The first failure is forgiven with a second life, the next brings an offer to continue by
 * video with a countdown, and a failure after such a continue ends the level. The tests raise
 * failures with Enter, move time on with Seconds, and read the outcome from panels, labels, the
 * car's body and the started effects. Reading the effects empties their list, so each count covers
 * only what started since the previous read.
 */
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"
#include "level_run/CarExplosion.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"

namespace rr::test {
namespace {

class ClassicFailureLadderTest : public ClassicRunFixture {
protected:
    void SetUp() override {
        ClassicRunFixture::SetUp();
        StartDriving(1);
    }
    std::string Label(const std::string& name) const { return Find(name).GetComponent<rr::Text>()->text; }
    float RingFill() const { return Find("RespawnFillerImage").GetComponent<Image>()->FillAmount(); }
    bool Orbit() const { return Run().InGameVehicleCamera.Get()->GetComponent<ChaseCamera>()->useOrbitInTPSCameraMode; }
    // Uses the second life on a respawn zone and waits until the car is back.
    void UseSecondLife() {
        Seconds(1.1);
        ASSERT_TRUE(Enter("Respawner"));
        // Outlasts both the two-second freeze and the one-second lockout begun by this entry, so
        // the caller's next Enter counts as a new failure.
        Seconds(2.1);
        // Drops the Lose effect of this first failure, so callers count only what follows.
        Sounds();
    }
    bool ExplosionOn() const { return CarExplosion::Instance->ExplosionParticle.Get()->ActiveSelf(); }
};

TEST_F(ClassicFailureLadderTest, FirstFallFreezesTheCarThenPutsItAtTheLastCheckpoint) {
    ASSERT_TRUE(Enter("checkpoint"));
    EXPECT_FALSE(Find("Checkpoint1").ActiveSelf());
    EXPECT_EQ(Count(Sounds(), "CheckPoint"), 1);
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_TRUE(Log::Contains("SecondLife"));
    EXPECT_TRUE(Run().SecondLifeUsed());
    EXPECT_TRUE(Shows("TakeOneMoreChance"));
    EXPECT_TRUE(Car().Body().IsKinematic());
    EXPECT_FALSE(Car().Body().UseGravity());
    EXPECT_FALSE(Car().engineRunning);
    EXPECT_FALSE(Orbit());
    EXPECT_EQ(Count(Sounds(), "Lose"), 1);
    // 1.9 s and then 2.05 s after the fall bracket the two-second freeze from both sides.
    Seconds(1.9);
    EXPECT_TRUE(Shows("TakeOneMoreChance"));
    Seconds(0.15);
    EXPECT_FALSE(Shows("TakeOneMoreChance"));
    EXPECT_FALSE(Car().Body().IsKinematic());
    EXPECT_TRUE(Car().engineRunning);
    EXPECT_TRUE(Orbit());
    EXPECT_NEAR(Car().Obj().Position().z, kCheckpoint1.z, 0.3f);
    // The second life sets the car at y 0.9 (1.0 - 0.1), while a continue by video sets it at 1.5;
    // the 0.3 tolerance keeps the two apart.
    EXPECT_NEAR(Car().Obj().Position().y, kCheckpoint1.y - 0.1f, 0.3f);
}

TEST_F(ClassicFailureLadderTest, SecondFailureCountsDownTenSecondsThenFails) {
    UseSecondLife();
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_TRUE(Shows("RespawnWatchAd"));
    EXPECT_EQ(Count(Sounds(), "Lose"), 1);
    EXPECT_FALSE(Car().Body().IsKinematic());  // the offer does not freeze the car
    EXPECT_EQ(Label("RespawnTimer"), "10");
    EXPECT_FLOAT_EQ(RingFill(), 1.0f);
    // One tick per second, the ring holding the remaining tenths: after 1.02 s nine are left
    // (0.9), after 9.02 s one (0.1).
    Seconds(1.02);
    EXPECT_EQ(Label("RespawnTimer"), "9");
    EXPECT_NEAR(RingFill(), 0.9f, 1e-5f);
    Seconds(8.0);
    EXPECT_EQ(Label("RespawnTimer"), "1");
    EXPECT_NEAR(RingFill(), 0.1f, 1e-5f);
    // At 10.52 s the ten ticks are over but the level hasn't failed: the failure follows a second
    // after the last tick.
    Seconds(1.5);
    EXPECT_FALSE(Run().FailedShown());
    Seconds(0.6);  // 11 s after the offer
    EXPECT_TRUE(Run().FailedShown());
    EXPECT_TRUE(Shows("MissionFailPanel"));
    EXPECT_FALSE(Shows("RespawnWatchAd"));
    EXPECT_FALSE(Shows("ControllerPanel"));
    EXPECT_FALSE(Car().engineRunning);
    EXPECT_FALSE(Car().Body().UseGravity());
    // The offer's own Lose was taken by the earlier read, so this one belongs to the fail panel.
    EXPECT_EQ(Count(Sounds(), "Lose"), 1);
}

TEST_F(ClassicFailureLadderTest, TheLevelFailsOnceThoughCloseAndCountdownBothEnd) {
    UseSecondLife();
    ASSERT_TRUE(Enter("Respawner"));
    Sounds();
    Seconds(3.0);
    Run().CloseRespawnAdPanel();
    Seconds(1.05);
    EXPECT_TRUE(Run().FailedShown());
    EXPECT_EQ(Count(Sounds(), "Lose"), 1);
    // Hidden by hand so that a second failure would be seen to bring it back.
    Find("MissionFailPanel").SetActive(false);
    Seconds(8.0);  // the countdown ends and would fail the level again
    EXPECT_FALSE(Find("MissionFailPanel").ActiveSelf());
    EXPECT_EQ(Count(Sounds(), "Lose"), 0);
}

TEST_F(ClassicFailureLadderTest, AContinueByVideoPutsTheCarAboveTheCheckpointAndTheNextFailureFails) {
    ASSERT_TRUE(Enter("checkpoint"));
    UseSecondLife();
    // The ad has to be loaded before the offer is accepted; without one the press leads to the
    // notice instead.
    RewardedReady();
    ASSERT_TRUE(Enter("Respawner"));
    Run().PlayRespawnerAd();
    EXPECT_TRUE(Run().RespawnVideoAdClicked);
    WatchRewarded();
    EXPECT_FALSE(Shows("RespawnWatchAd"));
    // Half a metre above the checkpoint, y 1.5, and not the slightly lowered place of the second
    // life.
    EXPECT_NEAR(Car().Obj().Position().y, kCheckpoint1.y + 0.5f, 0.3f);
    EXPECT_NEAR(Car().Obj().Position().z, kCheckpoint1.z, 0.3f);
    Seconds(11.0);  // the countdown ends silently
    EXPECT_FALSE(Run().FailedShown());
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_FALSE(Shows("RespawnWatchAd"));
    // With the continue spent no offer comes up, and only the one-second delay before the fail
    // panel is left.
    Seconds(1.05);
    EXPECT_TRUE(Run().FailedShown());
}

TEST_F(ClassicFailureLadderTest, NoVideoShowsTheNoticeAndFailsOneAndAHalfSecondsLater) {
    UseSecondLife();
    NoRewardedAd();
    ASSERT_TRUE(Enter("Respawner"));
    Run().PlayRespawnerAd();
    EXPECT_TRUE(Shows("RespawnRewardsNotAvailabalePanel"));
    EXPECT_FALSE(Run().RespawnVideoAdClicked);
    // The failure falls between 2.4 and 2.6 s after the press, which fits 1.5 s of notice plus the
    // one-second delay that closing the offer has too.
    Seconds(2.4);
    EXPECT_FALSE(Run().FailedShown());
    Seconds(0.2);
    EXPECT_TRUE(Run().FailedShown());
}

TEST_F(ClassicFailureLadderTest, AHurdleExplodesAndGrantsTheSecondLifeTwoAndAHalfSecondsLater) {
    ASSERT_TRUE(Enter("Hurdle"));
    EXPECT_TRUE(ExplosionOn());
    EXPECT_TRUE(Collider().HurdleHit);
    EXPECT_EQ(Count(Sounds(), "Explosion"), 1);
    // The explosion holds the ladder back for 2.5 s, checked at 2.45 s and 2.55 s.
    Seconds(2.45);
    EXPECT_FALSE(Shows("TakeOneMoreChance"));
    Seconds(0.1);
    EXPECT_TRUE(Shows("TakeOneMoreChance"));
    EXPECT_FALSE(ExplosionOn());
    // Unlike a respawn zone, a hurdle reaches the second life without the Lose effect.
    EXPECT_EQ(Count(Sounds(), "Lose"), 0);
    // A second hurdle while the first is being handled only sounds.
    ASSERT_TRUE(Enter("Hurdle"));
    EXPECT_EQ(Count(Sounds(), "Explosion"), 1);
    Seconds(2.1);
    EXPECT_FALSE(Collider().HurdleHit);
    EXPECT_NEAR(Car().Obj().Position().y, kStart.y - 0.1f, 0.3f);  // no checkpoint: the start
    // Now 5.1 s past the second hurdle, well over its 2.5 s, so an offer would be up by now if
    // that hurdle had counted as a failure.
    Seconds(3.0);
    EXPECT_FALSE(Shows("RespawnWatchAd"));
}

// Every hurdle of a run counts: a continue after a hurdle failure ends that failure.
TEST_F(ClassicFailureLadderTest, HurdlesCountAgainAfterAContinueThatFollowedAHurdle) {
    UseSecondLife();
    RewardedReady();
    ASSERT_TRUE(Enter("Hurdle"));
    Seconds(2.6);
    ASSERT_TRUE(Shows("RespawnWatchAd"));
    Run().PlayRespawnerAd();
    WatchRewarded();
    EXPECT_FALSE(Collider().HurdleHit);
    Seconds(1.1);
    ASSERT_TRUE(Enter("Hurdle"));
    EXPECT_TRUE(ExplosionOn());
    // 2.5 s of explosion and one second before the fail panel make 3.5 s; 3.65 s leaves a small
    // margin.
    Seconds(2.6 + 1.05);
    EXPECT_TRUE(Run().FailedShown());
}

TEST_F(ClassicFailureLadderTest, TheManualRespawnKeepsTheCarsHeading) {
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
    Car().Teleport(glm::vec3(5.0f, 1.0f, -20.0f), turned);
    Run().RespwanPlayer();
    // No time passes after the respawn, so the car hasn't dropped and the tolerance can be as
    // tight as 0.05 around y 0.8.
    EXPECT_NEAR(Car().Obj().Position().y, kStart.y + 0.2f, 0.05f);
    // The dot product of two unit quaternions is 1 when they are equal, so this compares the whole
    // rotation and not just the yaw.
    EXPECT_NEAR(glm::dot(Car().Obj().Rotation(), turned), 1.0f, 1e-3f);
    EXPECT_FALSE(Car().Body().IsKinematic());
}

}  // namespace
}  // namespace rr::test
