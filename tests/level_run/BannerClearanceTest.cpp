// Every screen of a level that shows a banner keeps what the player must read and press
// clear of it: the banners' rects as the ads report them, the controls' as the world lays
// them out.
#include <gtest/gtest.h>

#include "LevelRunFixture.hpp"
#include "support/BannerClearance.hpp"

namespace rr {
namespace {

// Declared ahead because the screen type, which is the test's parameter, must name the class
// before it is defined.
class BannerClearanceTest;

using Screen = test::BannerScreen<BannerClearanceTest>;

// Each method takes a level that is already being driven to one screen and waits until it is up.
// The parameter holds a pointer to one of them, so a single test body serves every screen.
class BannerClearanceTest : public test::LevelRunFixture, public ::testing::WithParamInterface<Screen> {
public:
    void Paused() {
        Run().Pause();
        Seconds(0.5);
    }
    void SettingsOverThePause() {
        Paused();
        ASSERT_TRUE(Click("PauseSettingsButton"));
    }
    void MoreGamesOverThePause() {
        Paused();
        ASSERT_TRUE(Click("MoreGamesButton"));
    }
    void Failed() {
        Run().MissionFailed(MissionFailReason::TimeUp);
        Seconds(0.5);
    }
    // The rewarded ad is taken away before the level fails, so pressing skip leads to the panel
    // that says no reward is available.
    void NoVideoForTheSkip() {
        NoRewardedAd();
        Failed();
        ASSERT_TRUE(Click("SkipLevelButton"));
    }
    void Complete() {
        ParkCar();
        Run().MissionComplete();
        // Waits up to 600 frames for the panel; a negative result means it did not come. The extra
        // second lets the screen settle before its rects are measured.
        ASSERT_GE(FramesUntil([this] { return Shown("MissionCompletePanel"); }, 60 * 10), 0);
        Seconds(1.0);
    }
    void DrivingAfterAResume() {
        Paused();
        Run().Resume();
        Seconds(0.5);
    }
    // With one life left when the car crashes, the panel offering another chance comes up. Pausing
    // and resuming first brings back the driving banner that this screen is checked against.
    void ContinueOfferAfterAResume() {
        Paused();
        Run().Resume();
        Run().SetRemainingLives(1);
        Crash();
        ASSERT_GE(FramesUntil([this] { return Shown("RespawnPlayerAdPanel"); }, 60 * 5), 0);
        Seconds(0.5);
    }
    // The pause screen has a rectangle of its own, so the ads are hidden first; the rectangle
    // awaited at the end is then one shown after the restart. The interstitial must be closed
    // before the loading screen can be waited for.
    void LoadingTheNextLevel() {
        Paused();
        AdsManager::Instance().HideAllAds();
        ASSERT_TRUE(Click("PauseRestartButton"));
        ASSERT_GE(FramesUntil([this] { return ShowingAd(AdFormat::Interstitial); }, 60 * 5), 0);
        ASSERT_EQ(Network().CloseShowing(), "");  // the interstitial before the load
        ASSERT_GE(FramesUntil([this] { return Shown("LoadingCanvas") && RectangleShown(); }, 60 * 5), 0);
    }
};

// Starts from the first level, goes to the screen and only then compares the rects, since both
// banners and panels depend on the screen that is up.
TEST_P(BannerClearanceTest, NoBannerCoversAControlOrALabelOfTheScreenItComesWith) {
    const Screen& screen = GetParam();
    StartDriving(0);
    (this->*screen.reach)();
    test::BannerClearance::ExpectClear(*world, screen.banners, screen.panels);
}

using T = BannerClearanceTest;
// Each row gives a name, the way to the screen, the banners expected there and the panels to keep
// clear. The name ends the test's own, as in
// Screens/BannerClearanceTest.NoBannerCoversAControlOrALabelOfTheScreenItComesWith/Pause, so it
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Screens, BannerClearanceTest,
    ::testing::Values(Screen{"Pause", &T::Paused, {"rectangle"}, {"PausePanel", "MoreGamesButton"}},
                      Screen{"SettingsOverThePause", &T::SettingsOverThePause, {"rectangle"}, {"SettingsPanel"}},
                      Screen{"MoreGamesOverThePause", &T::MoreGamesOverThePause, {"rectangle"}, {"MoreGamesPanel"}},
                      Screen{"Failed", &T::Failed, {"rectangle"}, {"MissionFailedPanel", "MoreGamesButton"}},
                      Screen{"NoVideoForTheSkip", &T::NoVideoForTheSkip, {"rectangle"}, {"RewardsNotAvailabalePanel"}},
                      Screen{"Complete", &T::Complete, {"rectangle"}, {"MissionCompletePanel", "MoreGamesButton"}},
                      Screen{"DrivingAfterAResume", &T::DrivingAfterAResume, {"banner"}, {"MainPanel"}},
                      Screen{"ContinueOfferAfterAResume", &T::ContinueOfferAfterAResume, {"banner"}, {"RespawnPlayerAdPanel"}},
                      Screen{"LoadingTheNextLevel", &T::LoadingTheNextLevel, {"rectangle"}, {"LoadingCanvas"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
