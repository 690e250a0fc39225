#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LevelRunFixture.hpp"
#include "level_run/Gameplay.hpp"
#include "platform/ui/Image.hpp"

namespace rr {
namespace {

class GameplayLivesTest : public test::LevelRunFixture {
protected:
    // Driving on level 1, the car away from its spawn point so that a respawn shows.
    void SetUp() override {
        LevelRunFixture::SetUp();
        StartDriving(0);
        MoveCarAway();
    }
    void MoveCarAway() {
        const SceneObject& spawn = *LevelData().SpawnPoint.Get();
        Car().Teleport(spawn.Position() + glm::vec3(0.0f, 0.5f, -25.0f), spawn.Rotation());
    }
    float DistanceFromSpawn() const {
        return glm::length(Car().Obj().Position() - LevelData().SpawnPoint.Get()->Position());
    }
    // A crash, and the frames until the run controller takes the life.
    int CrashAndCountFramesToRespawn() {
        const int lives = Run().RemainingLives();
        Crash();
        return FramesUntil([this, lives] { return Run().RemainingLives() != lives; });
    }
    // Crashes twice, to the last-life offer.
    void LoseTwoLives() {
        CrashAndCountFramesToRespawn();
        Seconds(1.1);
        MoveCarAway();
        CrashAndCountFramesToRespawn();
        ASSERT_TRUE(Shown("RespawnPlayerAdPanel") || Has(TakeTriggers(), "openRespawnAd"));
        Frames(2);
        TakeTriggers();
    }
};

TEST_F(GameplayLivesTest, TheFirstCrashGivesAFreeRespawnThreeSecondsLater) {
    Seconds(1.2);
    ASSERT_EQ(Text("levelTimerText"), ClockAfter(1));
    TakeTriggers();
    EXPECT_NEAR(CrashAndCountFramesToRespawn(), 120, 2);
    EXPECT_EQ(Run().RemainingLives(), 1);
    EXPECT_TRUE(Has(TakeTriggers(), "oneMoreChance"));
    EXPECT_TRUE(Run().gamePaused);
    EXPECT_FALSE(Shown("MainPanel"));
    EXPECT_GT(DistanceFromSpawn(), 10.0f);

    const int frames = FramesUntil([this] { return !Run().gamePaused; });
    EXPECT_NEAR(frames, 60, 2);
    const std::vector<std::string> triggers = TakeTriggers();
    EXPECT_TRUE(Has(triggers, "closeOneMoreChance"));
    EXPECT_TRUE(Has(triggers, "closeRespawnAd"));
    EXPECT_LT(DistanceFromSpawn(), 1.0f);
    EXPECT_FALSE(Car().Body().IsKinematic());
    EXPECT_TRUE(Shown("MainPanel"));
    // The timer held through the three seconds of the wreck and goes on from where it was.
    EXPECT_EQ(Text("levelTimerText"), ClockAfter(2));
    Frames(3);
    EXPECT_FALSE(Shown("OneMoreChancePanel"));
}

TEST_F(GameplayLivesTest, TheSecondCrashOffersAVideoForTenSecondsThenFailsWithNoLives) {
    CrashAndCountFramesToRespawn();
    Seconds(1.1);
    MoveCarAway();
    TakeTriggers();
    EXPECT_NEAR(CrashAndCountFramesToRespawn(), 120, 2);
    EXPECT_EQ(Run().RemainingLives(), 0);
    EXPECT_TRUE(Has(TakeTriggers(), "openRespawnAd"));
    EXPECT_TRUE(Run().gamePaused);
    EXPECT_TRUE(Car().Body().IsKinematic());

    const std::string timerAtOffer = Text("levelTimerText");
    // What the offer shows, second by second, and when it changes.
    std::vector<std::pair<int, std::string>> changes = {{0, Text("RespawnTimerNew")}};
    std::vector<float> fills = {Run().RespawnFillImage.Get()->FillAmount()};
    int frame = 0;
    while (!Run().MissionFailedShown() && frame < 700) {
        Frame();
        ++frame;
        if (Text("RespawnTimerNew") != changes.back().second) {
            changes.emplace_back(frame, Text("RespawnTimerNew"));
            fills.push_back(Run().RespawnFillImage.Get()->FillAmount());
        }
    }
    ASSERT_EQ(changes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].second, std::to_string(10 - i));
        EXPECT_NEAR(changes[i].first, 60 * i, 1);
        EXPECT_NEAR(fills[i], (10 - i) / 10.0f, 1e-5f);
    }
    EXPECT_NEAR(frame, 600, 1);
    EXPECT_EQ(Text("MissionFailReasonText"), "No Lives");
    const std::vector<std::string> triggers = TakeTriggers();
    EXPECT_TRUE(Has(triggers, "closeRespawnAd"));
    EXPECT_TRUE(Has(triggers, "openmissionfailed"));
    EXPECT_TRUE(Run().gamePaused) << "the timer stays held under the failure panel";
    EXPECT_EQ(Text("levelTimerText"), timerAtOffer);
}

TEST_F(GameplayLivesTest, AWatchedVideoRespawnsTheCarAndTheNextCrashFails) {
    LoseTwoLives();
    RewardedReady();
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_TRUE(Run().isplayingRewarded);
    ASSERT_TRUE(ShowingAd(AdFormat::Rewarded));
    EXPECT_EQ(AdsManager::Instance().rewardType, RewardTypes::Respawn);
    WatchRewarded();
    const std::vector<std::string> triggers = TakeTriggers();
    EXPECT_TRUE(Has(triggers, "closemissionfailed"));
    EXPECT_TRUE(Has(triggers, "closeRespawnAd"));
    EXPECT_FALSE(Run().gamePaused);
    EXPECT_LT(DistanceFromSpawn(), 1.0f);
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(Shown("RespawnPlayerAdPanel"));
    EXPECT_TRUE(Run().mainCamera.Get()->Enabled());

    // The offer's countdown runs out unseen and fails nothing.
    Seconds(11);
    EXPECT_FALSE(Run().MissionFailedShown());
    MoveCarAway();
    Crash();
    Seconds(2.1);
    EXPECT_TRUE(Run().MissionFailedShown());
    EXPECT_EQ(Text("MissionFailReasonText"), "No Lives");
}

TEST_F(GameplayLivesTest, WithNoVideoReadyTheOfferSaysSoAndStillRunsOut) {
    LoseTwoLives();
    NoRewardedAd();
    ASSERT_TRUE(Click("WatchVideoButton"));
    EXPECT_TRUE(Shown("RewardsNotAvailabalePanel"));
    EXPECT_FALSE(Run().isplayingRewarded);
    Seconds(10);
    EXPECT_TRUE(Run().MissionFailedShown());
    EXPECT_EQ(Text("MissionFailReasonText"), "No Lives");
}

TEST_F(GameplayLivesTest, AVideoClosedWithoutItsRewardLeavesTheGiveUpControl) {
    LoseTwoLives();
    RewardedReady();
    ASSERT_TRUE(Click("WatchVideoButton"));
    ASSERT_EQ(Network().CloseShowing(), "");
    Seconds(12);
    EXPECT_FALSE(Run().MissionFailedShown());
    EXPECT_TRUE(Run().gamePaused);
    ASSERT_TRUE(Shown("RespawnPlayerAdPanel"));
    ASSERT_TRUE(Click("GiveUpButton"));
    EXPECT_TRUE(Run().MissionFailedShown());
    EXPECT_EQ(Text("MissionFailReasonText"), "No Lives");
    EXPECT_TRUE(Run().stopRespawnTimer);
    Frames(2);
    EXPECT_TRUE(Shown("MissionFailedPanel"));
    EXPECT_FALSE(Shown("RespawnPlayerAdPanel"));
    // A reward that turns up after giving up changes nothing.
    Run().OnRespawnAdComplete();
    EXPECT_TRUE(Run().gamePaused);
}

// Back from a wreck, the car's destroyed mark lasts one more second (until its wheels are
// back). Hurdles, the falling zone and the finish once ignored the car in that second, so a
// car that dropped off the track then fell for good; they must count from the moment the car
// is back and driving.
class BackFromAWreckTest : public test::LevelRunFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        LevelRunFixture::SetUp();
        StartDriving(1);  // level 2 has hurdles
    }
};

TEST_P(BackFromAWreckTest, EveryVolumeCountsOnceTheCarIsBack) {
    const std::string tag = GetParam();
    Crash();
    Seconds(1.0);
    ASSERT_TRUE(Enter(tag)) << "level 2 has no volume tagged " << tag;
    Frames(2);
    EXPECT_FALSE(Run().missionCompleted) << "a wrecked car finishes nothing";
    ASSERT_GE(FramesUntil([this] { return !Run().gamePaused; }, kRunFrameLimit), 0) << "the car never came back";
    ASSERT_TRUE(Car().IsCarDestroyed) << "the test wants the second in which the wheels are not back yet";
    ASSERT_EQ(Run().RemainingLives(), 1);
    ASSERT_TRUE(Enter(tag));
    if (tag == "Finish") {
        EXPECT_TRUE(Run().missionCompleted);
        return;
    }
    EXPECT_GE(FramesUntil([this] { return Run().RemainingLives() == 0; }, kRunFrameLimit), 0)
        << "the " << tag << " did not wreck the car";
}

INSTANTIATE_TEST_SUITE_P(Volumes, BackFromAWreckTest, ::testing::Values("Hurdle", "Respawner", "Finish"));

}  // namespace
}  // namespace rr
