/*
 * Plays levels to their finish and checks what follows: the payment, stars and unlocks, the timed
 * finishing show, the triple reward, the garage invitation and the skip-level video. Most tests
 * start a level through the shared fixture, enter a volume by tag and step frames until a trigger
 * or panel appears. Sound effects and animation triggers are taken from queues that empty when
 * read, so tests drain them first and the order of reads matters. Level indexes count from zero,
 * while event names and level titles count from one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelRunFixture.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/InGamePanels.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "vehicle/StuntCamera.hpp"

namespace rr {
namespace {

class GameplayCompletionTest : public test::LevelRunFixture {
protected:
    // A failed assertion here returns only from this helper, and the calling test carries on.
    void Finish() { ASSERT_TRUE(Enter("Finish")) << "the level has no finish volume"; }
    // Finishes and runs the finishing show until the completion panel opens.
    int FinishAndWaitForTheCompletionPanel() {
        // The volume is entered first, then up to 480 frames are stepped. Callers expect a
        // positive frame count back.
        Finish();
        return FramesUntilTrigger("openmissioncomplete", 60 * 8);
    }
    // The key uses the zero-based index, so level 0 is stored under StarsEarned0 although its
    // completion event is level_complete1.
    static std::string Stars(int level) { return "StarsEarned" + std::to_string(level); }
};

// The level is an index from zero, while the unlocked values are counts, so a count of 2 means
// that levels 0 and 1 are open.
struct FinishCase {
    int level;
    int unlockedBefore;
    int unlockedAfter;
    std::string rewardText;
};

TEST_F(GameplayCompletionTest, TheFinishPaysTheRewardRecordsThreeStarsAndUnlocksTheNextLevel) {
    // Finishing level n opens at least n + 2 levels and never lowers the count. Level 0 raises 1
    // to 2, level 4 needs only 6 and leaves 9 alone, and level 11 would ask for 13 but stays at
    // 12.
    const FinishCase cases[] = {
        {0, 1, 2, "1,500"},    // the newest playable level
        {0, 2, 2, "1,500"},    // played again: nothing more to unlock
        {4, 9, 9, "2,000"},    // an older level
        {11, 12, 12, "4,000"}, // the last level: the count stays at the number of levels
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        S_AllLevels::Instance()->SetPP_UnlockedLevels(c.unlockedBefore);
        StartDriving(c.level);
        // Cash carries over from case to case, so each one compares with its own starting amount.
        const int cashBefore = Cash();
        // Read after the level has started, because the reward belongs to the loaded level's data.
        const int reward = LevelData().LevelReward;
        // Half a second past the third, so the expected time of 0:03 does not hang on a single
        // frame.
        Seconds(3.5);
        Finish();
        EXPECT_TRUE(Run().missionCompleted);
        EXPECT_EQ(Cash(), cashBefore + reward);
        EXPECT_EQ(Text("MissionRewardText"), c.rewardText);
        EXPECT_EQ(Text("MissionRewardTotalReward"), c.rewardText);
        EXPECT_EQ(Text("MissionRewardTimeText"), "0:03");
        EXPECT_EQ(Pref(Stars(c.level)), 3);
        EXPECT_EQ(S_AllLevels::Instance()->PP_UnlockedLevels(), c.unlockedAfter);
        EXPECT_EQ(Events().back(), "level_complete" + std::to_string(c.level + 1));
        EXPECT_FALSE(Shown("MainPanel"));
        EXPECT_FALSE(BannerShown());
        EXPECT_FALSE(Run().TimerRoutine.IsRunning());
    }
}

TEST_F(GameplayCompletionTest, TheStarsDoNotDependOnTheTimeUsed) {
    StartDriving(0);
    LevelData().LevelTime = 2;
    Run().currentTime = 1.0f;  // one second from running out
    Finish();
    EXPECT_EQ(Pref(Stars(0)), 3);
    // A finished level does not fail when its time would have run out.
    Seconds(5);
    EXPECT_FALSE(Run().MissionFailedShown());
    EXPECT_EQ(Text("MissionFailReasonText"), "");
}

// One way of arriving at the finish, with the frames at which the applause and the panel are due.
struct ShowCase {
    bool landedOnItsWheels;
    int panelFrame;  // frames after the finish until the completion panel opens
    int clapFrame;
    bool placedAtFinishPoint;
};

TEST_F(GameplayCompletionTest, TheFinishingShowEndsInTheCompletionPanelWithItsStarBursts) {
    // The panel follows the applause by 300 frames, five seconds, in both cases. A landed car gets
    // its applause at frame 90 (1.5 s) and the other at frame 66 (1.1 s), so the whole show runs
    // 24 frames earlier.
    const ShowCase cases[] = {
        {false, 366, 66, true},  // a fade, and the car is put on the finish point
        {true, 390, 90, false},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.landedOnItsWheels ? "landed" : "not landed");
        StartDriving(0);
        Seconds(0.5);  // settled on its wheels
        // Finishing in the middle of a jump: still in the air when the show looks.
        if (!c.landedOnItsWheels) {
            // The offset also puts the car far from the finish point, so being within half a unit
            // of it later proves that the show moved it.
            const SceneObject& finish = *LevelData().FinishPoint.Get();
            Car().Teleport(finish.Position() + glm::vec3(0.0f, 40.0f, 30.0f), finish.Rotation());
        }
        // Both queues are emptied so that what is read below was started by the finish.
        AudioSource::TakeStartedEffects();
        TakeTriggers();
        Finish();
        EXPECT_TRUE(Car().permanentRight);
        EXPECT_TRUE(Car().permanentBrake);
        EXPECT_TRUE(Has(AudioSource::TakeStartedEffects(), "MissionCompleteSound"));
        Seconds(0.25);
        EXPECT_EQ(StuntCamera::Instance->cameraMode, StuntCamera::Finish);
        // The 0.25 s already run make 15 frames, so counting starts there. A value of -1 means not
        // seen yet.
        int clap = -1, panel = -1, frame = 15;
        bool faded = false;
        while (panel < 0 && frame < 60 * 8) {
            Frame();
            ++frame;
            if (clap < 0 && Has(AudioSource::TakeStartedEffects(), "AudienceClap")) clap = frame;
            // Taking the triggers empties the queue, so they are kept in a list that both checks
            // below can search.
            const std::vector<std::string> triggers = TakeTriggers();
            faded = faded || Has(triggers, "fadeEffect");
            if (Has(triggers, "openmissioncomplete")) panel = frame;
        }
        EXPECT_NEAR(clap, c.clapFrame, 1);
        EXPECT_NEAR(panel, c.panelFrame, 2);
        EXPECT_EQ(faded, c.placedAtFinishPoint);
        const float fromFinish = glm::length(Car().Obj().Position() - LevelData().FinishPoint.Get()->Position());
        EXPECT_EQ(fromFinish < 0.5f, c.placedAtFinishPoint) << fromFinish;
        EXPECT_TRUE(Car().Body().IsKinematic());
        EXPECT_FALSE(Run().mainCamera.Get()->Enabled());
        EXPECT_TRUE(RectangleShown());
        EXPECT_TRUE(Run().TrippleRewardBackground.Get()->ActiveSelf());
        // The three bursts, 0.2 s apart.
        EXPECT_TRUE(Run().StarParticles[0].Get()->ActiveSelf());
        // The loop stopped on the frame the panel opened, so only the first burst is due. Each
        // 0.21 s step goes just past the 0.2 s gap to the next one.
        EXPECT_FALSE(Run().StarParticles[1].Get()->ActiveSelf());
        Seconds(0.21);
        EXPECT_TRUE(Run().StarParticles[1].Get()->ActiveSelf());
        EXPECT_FALSE(Run().StarParticles[2].Get()->ActiveSelf());
        Seconds(0.21);
        EXPECT_TRUE(Run().StarParticles[2].Get()->ActiveSelf());
        EXPECT_TRUE(Shown("MissionCompletePanel"));
    }
}

TEST_F(GameplayCompletionTest, TheFireworksAreHeardAndTheRewardIsCountedWithTheStars) {
    StartDriving(0);
    Seconds(0.5);
    // Drops the sounds of the drive so that the counts below cover only the finish and the panel.
    AudioSource::TakeStartedEffects();
    ASSERT_GT(FinishAndWaitForTheCompletionPanel(), 0);
    Seconds(0.5);
    const std::vector<std::string> heard = AudioSource::TakeStartedEffects();
    EXPECT_GE(std::count(heard.begin(), heard.end(), "Fireworks"), 2) << "launched, and launched again";
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "RewardTally"), 3) << "one for each star";
}

TEST_F(GameplayCompletionTest, TheTripleRewardPaysTwiceTheRewardMoreOnce) {
    StartDriving(0);
    // Three times the reward of 1,500, already on the button before the finish.
    EXPECT_EQ(Text("TrippleRewardAdButtonText"), "4,500");
    ASSERT_GT(FinishAndWaitForTheCompletionPanel(), 0);
    const int cashAfterFinish = Cash();
    RewardedReady();
    Frames(20);
    ASSERT_TRUE(Click("TrippleRewardButton"));
    ASSERT_TRUE(ShowingAd(AdFormat::Rewarded));
    EXPECT_EQ(AdsManager::Instance().rewardType, RewardTypes::LevelRewardBonus);
    WatchRewarded();
    // The finish has already paid 1,500, so the video adds 3,000 to make the 4,500 that is shown.
    EXPECT_EQ(Cash(), cashAfterFinish + 2 * 1500);
    EXPECT_FALSE(Shown("TrippleRewardButton"));
    EXPECT_TRUE(Shown("TrippledRewardText"));
    EXPECT_EQ(Text("TrippledRewardText"), "4,500");
    EXPECT_EQ(Text("MissionRewardTotalReward"), "4,500");
    // Calls the completion directly, since the button is hidden by now, to show that a repeated
    // reward adds no cash.
    Run().OnTrippleRewardAdComplete();
    EXPECT_EQ(Cash(), cashAfterFinish + 2 * 1500) << "one triple reward per finish";
}

TEST_F(GameplayCompletionTest, ATripleRewardBeforeTheFinishPaysNothing) {
    StartDriving(0);
    const int cash = Cash();
    // No finish has come before this call, so there is no reward to multiply.
    Run().OnTrippleRewardAdComplete();
    EXPECT_EQ(Cash(), cash);
    EXPECT_FALSE(Shown("TrippledRewardText"));
}

TEST_F(GameplayCompletionTest, WithNoVideoReadyTheTripleRewardSaysSo) {
    StartDriving(0);
    ASSERT_GT(FinishAndWaitForTheCompletionPanel(), 0);
    NoRewardedAd();
    const int cash = Cash();
    Frames(20);
    ASSERT_TRUE(Click("TrippleRewardButton"));
    EXPECT_TRUE(Shown("RewardsNotAvailabalePanel"));
    EXPECT_TRUE(Shown("TrippleRewardButton"));
    EXPECT_EQ(Cash(), cash);
}

TEST_F(GameplayCompletionTest, AfterLevelFiveTheGarageInvitationStandsInFrontOfTheCompletionPanel) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(5);
    StartDriving(4);
    // This number counts from one, so it matches the level started with index 4.
    EXPECT_EQ(Run().CheckMoreCarsLevel, 5);
    Finish();
    // Seven seconds is longer than the show's 6.5 s, so the completion panel would have opened by
    // now if nothing stood in front of it.
    Seconds(7);
    EXPECT_TRUE(Shown("CheckMoreCarsPanels"));
    EXPECT_TRUE(Run().ShowingInGamePanel);
    // This read also empties the queue, so the same trigger found after closing the invitation
    // must be a new one.
    EXPECT_FALSE(Has(TakeTriggers(), "openmissioncomplete"));
    EXPECT_FALSE(RectangleShown());
    // Closing it brings the completion panel.
    ASSERT_TRUE(Click("CloseCheckMoreCarsButton"));
    EXPECT_FALSE(Shown("CheckMoreCarsPanels"));
    EXPECT_TRUE(Has(TakeTriggers(), "openmissioncomplete"));
    EXPECT_FALSE(Run().ShowingInGamePanel);
}

TEST_F(GameplayCompletionTest, CheckMoreCarsGoesStraightToTheMenuWithTheNextLevelSelected) {
    S_AllLevels::Instance()->SetPP_UnlockedLevels(5);
    StartDriving(4);
    Finish();
    Seconds(7);
    ASSERT_TRUE(Click("CheckMoreCarsButton"));
    // Index 5 is the sixth level, the one after the level just finished.
    EXPECT_EQ(S_AllLevels::Instance()->PP_CurrentLevelNumber(), 5);
    EXPECT_LT(FramesUntil([this] { return AtMainMenu() && !IsLoaded(BuildIndex::kGameplay); }), 30);
    EXPECT_FALSE(ShowingAd(AdFormat::Interstitial));
}

// Unlocked values are counts of levels, while the selected level is an index from zero.
struct SkipCase {
    int level;
    int unlockedBefore;
    int unlockedAfter;
    int selectedAfter;
};

TEST_F(GameplayCompletionTest, ASkipLevelVideoUnlocksAndLoadsTheNextLevel) {
    // The selection moves on by one but stops at index 11: 0 gives 1, 1 gives 2 and 11 stays. The
    // unlocked count rises only when the next level was still closed, so 1 becomes 2 while 5 and
    // 12 are kept.
    const SkipCase cases[] = {
        {0, 1, 2, 1},     // the newest playable level
        {11, 12, 12, 11}, // the last level is played again
        {1, 5, 5, 2},     // an older level: the next one is already open
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        S_AllLevels::Instance()->SetPP_UnlockedLevels(c.unlockedBefore);
        StartLevel(c.level);
        // A one-second limit makes the level fail by itself, which brings up the panel with the
        // skip button.
        LevelData().LevelTime = 1;
        ASSERT_GE(FramesUntil([this] { return Run().MissionFailedShown(); }), 0);
        Frames(20);
        RewardedReady();
        ASSERT_TRUE(Click("SkipLevelButton"));
        EXPECT_EQ(AdsManager::Instance().rewardType, RewardTypes::SkipLevel);
        WatchRewarded();
        EXPECT_EQ(S_AllLevels::Instance()->PP_UnlockedLevels(), c.unlockedAfter);
        EXPECT_EQ(S_AllLevels::Instance()->PP_CurrentLevelNumber(), c.selectedAfter);
        EXPECT_EQ(Pref(Stars(c.level)), 0) << "a skipped level earns no stars";
        // Straight on to the level, without an interstitial.
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance == nullptr; }), 0);
        EXPECT_FALSE(ShowingAd(AdFormat::Interstitial));
        // The wait for a null instance comes first; without it, the run being left could satisfy
        // this condition before the new level had loaded.
        ASSERT_GE(FramesUntil([] { return Gameplay::Instance && Gameplay::Instance->LevelAccepted(); }), 0);
        EXPECT_EQ(Text("levelNumberText"), "LEVEL " + std::to_string(c.selectedAfter + 1));
    }
}

struct VolumeCase {
    std::string tag;
    bool wrecks;
    bool finishes;
};

TEST_F(GameplayCompletionTest, TheLevelsVolumesWreckOrFinishTheDrivenCar) {
    const VolumeCase cases[] = {
        {"Hurdle", true, false},
        {"Respawner", true, false},
        {"Finish", false, true},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each case starts the level afresh, since a wreck or a finish would otherwise carry over
        // into the next.
        StartDriving(2);
        ASSERT_TRUE(Enter(c.tag));
        EXPECT_EQ(Car().IsCarDestroyed, c.wrecks);
        EXPECT_EQ(Run().missionCompleted, c.finishes);
    }
}

TEST_F(GameplayCompletionTest, TheFinishCountsOncePerRun) {
    StartDriving(0);
    const int cash = Cash();
    Finish();
    Seconds(0.5);
    Finish();
    // Skips the volume and asks for completion directly, so the once-only rule is tested in the
    // run itself as well as through the trigger.
    Run().MissionComplete();
    EXPECT_EQ(Cash(), cash + 1500);
    EXPECT_EQ(EventCount("level_complete1"), 1);
    // Nor does anything wreck the car once it has finished.
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_FALSE(Car().IsCarDestroyed);
    // Both starting lives are left, so the volume took none after the finish.
    EXPECT_EQ(Run().RemainingLives(), 2);
}

TEST_F(GameplayCompletionTest, AFailedLevelCannotBeFinished) {
    StartLevel(0);
    LevelData().LevelTime = 1;
    ASSERT_GE(FramesUntil([this] { return Run().MissionFailedShown(); }), 0);
    const int cash = Cash();
    // Called directly, so it is the failed state that must refuse the finish, whatever the volumes
    // do.
    Run().MissionComplete();
    EXPECT_FALSE(Run().missionCompleted);
    EXPECT_EQ(Cash(), cash);
    EXPECT_EQ(Pref(Stars(0)), 0);
}

}  // namespace
}  // namespace rr
