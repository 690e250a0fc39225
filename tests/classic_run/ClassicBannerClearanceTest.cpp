// The classic level's screens that show a banner keep what the player must read and press
// clear of it, as the current edition's do.
#include <gtest/gtest.h>

#include "ClassicRunFixture.hpp"
#include "support/BannerClearance.hpp"

namespace rr::test {
namespace {

// Declared ahead because the parameter type names this class as a template argument, while the
// class in turn has that parameter type in its base.
class ClassicBannerClearanceTest;

using Screen = BannerScreen<ClassicBannerClearanceTest>;

// Each method brings the game to one screen. They are public because the table below takes their
// addresses from outside the class, and they return nothing because the fatal assertions inside
// them require it.
class ClassicBannerClearanceTest : public ClassicRunFixture, public ::testing::WithParamInterface<Screen> {
public:
    void LoadingTheLevel() {
        AllGameLevelsInfo::Instance()->SetPP_CurrentLevelNumber(1);
        Panel().ShowLoadingBeforeLevelStart();
        Seconds(0.2);
        Network().CloseShowing();  // the interstitial that comes with it
        Seconds(0.2);
    }
    // Starting to drive is not enough, since the banner comes after a delay. Waiting for the
    // game's own constant keeps the test in step with it.
    void DrivingWithTheBannerUp() {
        StartDriving(1);
        Seconds(GamePlayMasterControl::kBannerDelaySeconds);
    }
    void Paused() {
        StartDriving(1);
        Run().PauseGame();
        Frame();
    }
    // The first respawner hit uses up the second life, so the offer appears after the second hit.
    // The wait between them lets the car return to driving.
    void ContinueOffer() {
        StartDriving(1);
        Seconds(1.1);
        ASSERT_TRUE(Enter("Respawner"));
        Seconds(2.2);  // the second life
        ASSERT_TRUE(Enter("Respawner"));
        Seconds(0.5);
    }
    // Builds on the offer: declining it leads to the failure panel after a further wait.
    void Failed() {
        ContinueOffer();
        Run().CloseRespawnAdPanel();
        Seconds(1.2);
    }
    void Complete() {
        StartDriving(1);
        ASSERT_TRUE(Enter("Finish"));
        Seconds(1.2);
    }
};

TEST_P(ClassicBannerClearanceTest, NoBannerCoversAControlOrALabelOfTheScreenItComesWith) {
    const Screen& screen = GetParam();
    (this->*screen.reach)();
    BannerClearance::ExpectClear(*world, screen.banners, screen.panels);
}

using T = ClassicBannerClearanceTest;
// A row gives the test name, the method that reaches the screen, the banners expected there and
// the panels they must not cover. The failure screen is the one with two banners. The last
// argument turns the row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Screens, ClassicBannerClearanceTest,
    ::testing::Values(Screen{"LoadingTheLevel", &T::LoadingTheLevel, {"rectangle"}, {"LoadingsPanel"}},
                      Screen{"DrivingWithTheBannerUp", &T::DrivingWithTheBannerUp, {"banner"}, {"ControllerPanel"}},
                      Screen{"Pause", &T::Paused, {"rectangle"}, {"PausePanel"}},
                      Screen{"ContinueOffer", &T::ContinueOffer, {"banner"}, {"RespawnWatchAd"}},
                      Screen{"Failed", &T::Failed, {"banner", "rectangle"}, {"MissionFailPanel"}},
                      Screen{"Complete", &T::Complete, {"rectangle"}, {"MissionCompletePanel"}}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr::test
