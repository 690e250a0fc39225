/*
 * Plays classic levels to their finish and checks what follows: the reward, the unlock and the
 * panels. Tests start driving, enter a named trigger and let game time run, because the reward
 * comes at once while the panels come about a second later. Levels 4 and 5 put another panel in
 * front of the complete panel, and it has to be answered first. Rewarded videos are simulated in
 * steps: make one ready, press the button, then watch it to the end.
 */
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"
#include "classic_run/AllGameCarsInfo.hpp"
#include "platform/core/Application.hpp"
#include "platform/sdk/Analytics.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"

namespace rr::test {
namespace {

class ClassicCompletionTest : public ClassicRunFixture {
protected:
    // The cast is to a reference, so a car of another type throws instead of giving null.
    StuntCar& Stunt() const { return dynamic_cast<StuntCar&>(Car()); }
    // Gives the cars away, so cash stays as it was. Car 0 is left out, and the level 5 test
    // expects the rest to count as owning every car.
    void OwnEveryCar() {
        for (int i = 1; i < AllGameCarsInfo::Instance()->CarCount(); ++i) AllGameCarsInfo::Instance()->BuyCar(i, false);
    }
};

// The first checks run with no time passing after the finish: completion, analytics event, held
// steering and brake, released camera, sound, cash and unlock must all be immediate.
TEST_F(ClassicCompletionTest, TheFinishPaysUnlocksAndShowsTheCompletePanelOnce) {
    StartDriving(1);
    const int cash = Cash();
    ASSERT_TRUE(Enter("Finish"));
    EXPECT_TRUE(Run().Completed());
    EXPECT_EQ(Analytics::SessionEvents().back(), "level_complete1");
    EXPECT_TRUE(Stunt().permanentRight && Stunt().permanentBrake);
    EXPECT_EQ(Run().InGameVehicleCamera.Get()->GetComponent<ChaseCamera>()->Target(), nullptr);
    EXPECT_EQ(Count(Sounds(), "Win"), 1);
    EXPECT_EQ(Cash(), cash + 5000);
    EXPECT_EQ(Unlocked(), 2);
    EXPECT_TRUE(Shows("ControllerPanel"));
    // Brackets the one-second delay: the panel is still hidden at 0.95 seconds and shown at 1.05,
    // when the driving controls have gone.
    Seconds(0.95);
    EXPECT_FALSE(Shows("MissionCompletePanel"));
    Seconds(0.1);
    EXPECT_TRUE(Shows("MissionCompletePanel"));
    EXPECT_FALSE(Shows("ControllerPanel"));
    // Driving through the finish again pays nothing more, and nothing fails any more.
    ASSERT_TRUE(Enter("Finish"));
    EXPECT_EQ(Cash(), cash + 5000);
    EXPECT_EQ(Unlocked(), 2);
    Seconds(1.1);
    // After completion a respawner hit must neither offer another chance nor spend the second
    // life.
    ASSERT_TRUE(Enter("Respawner"));
    EXPECT_FALSE(Shows("TakeOneMoreChance"));
    EXPECT_FALSE(Run().SecondLifeUsed());
}

TEST_F(ClassicCompletionTest, ReplayingAnEarlierLevelUnlocksNothing) {
    // With level 3 already open, finishing level 1 must leave the count at 3 and not set it back
    // to 2.
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(3);
    StartDriving(1);
    ASSERT_TRUE(Enter("Finish"));
    EXPECT_EQ(Unlocked(), 3);
}

TEST_F(ClassicCompletionTest, LevelFourAsksForARatingFirst) {
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(4);
    StartDriving(4);
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.05);
    EXPECT_TRUE(Shows("RateUsPanel"));
    // The rating panel holds the complete panel back for as long as it is unanswered, here well
    // past the usual second.
    Seconds(3.0);
    EXPECT_FALSE(Shows("MissionCompletePanel"));
    // A rating of 3 does not move on. A rating of 5 opens one address and starts the usual delay,
    // and the rating panel stays visible behind the complete panel.
    Run().RateUsClickAction(3);
    Seconds(1.1);
    EXPECT_FALSE(Shows("MissionCompletePanel"));
    // Emptied just before the high rating so that the count covers that click alone.
    Application::ClearOpenedUrls();
    Run().RateUsClickAction(5);
    EXPECT_EQ(Application::OpenedUrls().size(), 1u);
    Seconds(1.05);
    EXPECT_TRUE(Shows("MissionCompletePanel"));
    EXPECT_TRUE(Shows("RateUsPanel"));
}

TEST_F(ClassicCompletionTest, LevelFiveInvitesToTheGarageUnlessEveryCarIsOwned) {
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(5);
    StartDriving(5);
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.05);
    EXPECT_TRUE(Shows("CheckMoreCarsPanel"));
    EXPECT_TRUE(Shows("ClosePanelButton"));
    // Closing the invitation hides it at once, and the complete panel follows after the delay.
    Run().ClosePostLevelPanel();
    EXPECT_FALSE(Shows("CheckMoreCarsPanel"));
    Seconds(1.05);
    EXPECT_TRUE(Shows("MissionCompletePanel"));
}

TEST_F(ClassicCompletionTest, LevelFiveWithEveryCarOwnedGoesStraightToTheCompletePanel) {
    OwnEveryCar();
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(5);
    StartDriving(5);
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.05);
    EXPECT_FALSE(Shows("CheckMoreCarsPanel"));
    EXPECT_TRUE(Shows("MissionCompletePanel"));
}

TEST_F(ClassicCompletionTest, CheckCarsInGarageMovesOnAndGoesHomeToTheGarage) {
    AllGameLevelsInfo::Instance()->SetPP_UnlockedLevels(5);
    StartDriving(5);
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.05);
    Run().CheckCarsInGarage();
    // The current level goes from 5 to 6 even though the player leaves for the garage, and the
    // flag is set on the game manager before the home scene has loaded.
    EXPECT_EQ(AllGameLevelsInfo::Instance()->PP_CurrentLevelNumber(), 6);
    EXPECT_TRUE(GameManager::Instance->CheckMoresCars);
    // Waits until the level's control object is gone and the home scene is loaded. A result of
    // zero or more counts as having got there.
    EXPECT_GE(SecondsUntil([this] { return !GamePlayMasterControl::instance && IsLoaded(BuildIndex::Classic::kHome); }), 0.0);
}

TEST_F(ClassicCompletionTest, TheCashVideoPaysFiveThousandMore) {
    StartDriving(1);
    // Read before the finish, so the 10000 expected below is 5000 for finishing plus 5000 for the
    // video.
    const int cash = Cash();
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.1);
    RewardedReady();
    Run().PlayCashRewardedAd();
    // The button goes away on the click, before the video has been watched, while the cash arrives
    // afterwards.
    EXPECT_FALSE(Shows("MissionCompleteWatchAdBtn"));
    WatchRewarded();
    EXPECT_EQ(Cash(), cash + 10000);
    EXPECT_TRUE(Shows("MissionCompleteCashEarned"));
}

TEST_F(ClassicCompletionTest, NoCashVideoShowsTheNoticeInsteadOfTheButton) {
    StartDriving(1);
    ASSERT_TRUE(Enter("Finish"));
    Seconds(1.1);
    NoRewardedAd();
    Run().PlayCashRewardedAd();
    // The button disappears here too, but the notice takes its place because there is no video to
    // play.
    EXPECT_FALSE(Shows("MissionCompleteWatchAdBtn"));
    EXPECT_TRUE(Shows("MissionCompleteVideoNotAvailable"));
}

// The skip unlocks the next level, so its next-level button moves on from the furthest one.
TEST_F(ClassicCompletionTest, TheSkipVideoUnlocksTheNextLevelAndShowsItsButton) {
    StartDriving(1);
    // Sets the run as if the second life and the respawn video were already used, so that one
    // respawner hit leads straight to the failure panel.
    Run().SecondChance = false;
    Run().RespawnVideoAdClicked = true;
    ASSERT_TRUE(Enter("Respawner"));
    Seconds(1.05);
    ASSERT_TRUE(Run().FailedShown());
    RewardedReady();
    Run().PlaySkipLevelRewardedAd(0);
    EXPECT_FALSE(Shows("MissionFailedWatchAdBtn"));
    WatchRewarded();
    EXPECT_TRUE(Shows("MissionFailedLevelSkip"));
    EXPECT_TRUE(Shows("MissionFailedNextLevelBtn"));
    // Watching the video raises the unlocked levels from 1 to 2, which must happen before the
    // next-level button can move the current level to 2.
    EXPECT_EQ(Unlocked(), 2);
    Run().NextLevel();
    EXPECT_EQ(AllGameLevelsInfo::Instance()->PP_CurrentLevelNumber(), 2);
}

}  // namespace
}  // namespace rr::test
