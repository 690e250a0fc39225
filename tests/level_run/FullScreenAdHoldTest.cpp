// A full-screen ad holds the level until the player closes it: a reward handed back while
// the ad still says to close it takes effect once the player is back.
#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"
#include "platform/core/Clock.hpp"

namespace rr {
namespace {

// The tests open a rewarded ad, let time run behind it, and compare what the level shows before
// and after the ad closes.
class FullScreenAdHoldTest : public test::LevelRunFixture {
protected:
    static bool Holding() { return AdsScenario::State()["holdingGame"].get<bool>(); }
    // Driving, then the last life lost: the continue offer is up.
    void ToTheContinueOffer() {
        // With a single life left, one crash is enough to reach the offer without going through
        // the free respawn. The wait allows 300 frames, five seconds.
        StartDriving(0);
        Run().SetRemainingLives(1);
        Crash();
        ASSERT_GE(FramesUntil([this] { return Shown("RespawnPlayerAdPanel"); }, 60 * 5), 0);
    }
};

TEST_F(FullScreenAdHoldTest, TheContinuedRaceWaitsBehindTheAdUntilItIsClosed) {
    ToTheContinueOffer();
    RewardedReady();
    ASSERT_TRUE(Click("WatchVideoButton"));
    Frames(2);
    EXPECT_TRUE(Holding());
    // Earning the reward and closing the ad are separate steps, which lets the test look at the
    // level between them.
    ASSERT_EQ(Network().EarnShowing(), "");
    Frames(2);
    ASSERT_FALSE(Run().gamePaused) << "the reward has been handed back";
    ASSERT_TRUE(ShowingAd(AdFormat::Rewarded));
    // Place and clock are noted after the reward has ended the pause, so from here on only the ad
    // can be holding them.
    const glm::vec3 place = Car().Obj().Position();
    const std::string clock = Text("levelTimerText");
    // With control and constant gas the car would drive off if it were not held, which gives the
    // standstill below its meaning.
    Car().SetCanControl(true);
    Car().permanentGas = true;
    Seconds(3.0);
    EXPECT_TRUE(Holding());
    EXPECT_LT(glm::length(Car().Obj().Position() - place), 0.01f) << "the car stays put behind the ad";
    EXPECT_EQ(Text("levelTimerText"), clock);
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the game's own time scale is left alone";

    ASSERT_EQ(Network().CloseShowing(), "");
    Frames(2);
    EXPECT_FALSE(Holding());
    // More than two seconds, so the clock, which shows whole seconds, must change.
    Seconds(2.1);
    EXPECT_GT(glm::length(Car().Obj().Position() - place), 1.0f) << "the race goes on once the ad has gone";
    EXPECT_NE(Text("levelTimerText"), clock);
}

TEST_F(FullScreenAdHoldTest, AnAdClosedWithoutItsRewardLeavesTheOfferWhereItWas) {
    ToTheContinueOffer();
    RewardedReady();
    ASSERT_TRUE(Click("WatchVideoButton"));
    // The count falls once a second when running, so three seconds would show a clear difference.
    const std::string count = Text("RespawnTimerNew");
    Seconds(3.0);
    EXPECT_EQ(Text("RespawnTimerNew"), count) << "the offer's count waits behind the ad";
    ASSERT_EQ(Network().CloseShowing(), "");
    Frames(2);
    EXPECT_FALSE(Holding());
    EXPECT_TRUE(Shown("RespawnPlayerAdPanel"));
}

TEST_F(FullScreenAdHoldTest, APausedLevelStaysPausedAfterAnAd) {
    StartDriving(0);
    Run().Pause();
    Seconds(0.5);
    RewardedReady();
    AdsManager::Instance().ShowAdmobRewarded(RewardTypes::TestScreen);
    Frames(2);
    EXPECT_TRUE(Holding());
    ASSERT_EQ(Network().CloseShowing(), "");
    Frames(2);
    EXPECT_FALSE(Holding());
    // Closing the ad ends only its own hold; the zero time scale set by the pause is still in
    // force.
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("PausePanel"));
}

}  // namespace
}  // namespace rr
