/*
 * Builds the ad test screen from its scene document and presses its buttons, to check that they
 * stay locked at first and then drive AdsManager and the simulated ads service. Buttons are looked
 * up by object name, and a test has to run past the five-second lock before a press counts.
 * Results are read from AdsScenario's state or from the simulator.
 */
#include "ads/AdTestScreen.hpp"

#include "ads/AdMediationTestDemo.hpp"
#include "ads/AdsScenario.hpp"
#include "AdsTestSupport.hpp"
#include "platform/ui/Button.hpp"
#include "scenes/SceneDocuments.hpp"

#include <gtest/gtest.h>

namespace rr {
namespace {

class AdTestScreenTest : public test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        AdTestScreen::Build(*scene, SceneDocuments::Load(SceneDocuments::kAdTestScreen));
        demo = scene->FindComponents<AdMediationTestDemo>().front();
    }
    Button& ButtonNamed(const char* name) { return *scene->Find(name)->GetComponent<Button>(); }
    bool BannerShown() { return AdsScenario::State()["banner"]["shown"].get<bool>(); }

    AdMediationTestDemo* demo = nullptr;
};

TEST_F(AdTestScreenTest, TheButtonsUnlockAfterFiveSecondsOfRealTimeEvenWhilePaused) {
    const char* names[] = {"testSuiteBtn", "bannerBtn", "rectBtn", "intersBtn", "rewardedBtn", "resetGDPRBtn",
                           "appOpenAdBtn"};
    // This stops game time, so a lock counted in game time would never end.
    Time::SetTimeScale(0.0f);
    Run(4.9);
    for (const char* name : names) EXPECT_FALSE(ButtonNamed(name).IsInteractable()) << name;
    EXPECT_FALSE(ButtonNamed("bannerBtn").Click());
    Run(0.2);
    for (const char* name : names) EXPECT_TRUE(ButtonNamed(name).IsInteractable()) << name;
    EXPECT_TRUE(demo->adActive);
    EXPECT_EQ(demo->bannerBtn, &ButtonNamed("bannerBtn"));
}

TEST_F(AdTestScreenTest, TheBannerButtonShowsHidesAndShowsAgain) {
    // Past the 5 s lock. A banner view must exist by now too, because a show without one only
    // requests it.
    Run(5.1);
    ASSERT_TRUE(ButtonNamed("bannerBtn").Click());
    EXPECT_TRUE(BannerShown());
    ButtonNamed("bannerBtn").Click();
    EXPECT_FALSE(BannerShown());
    ButtonNamed("bannerBtn").Click();
    EXPECT_TRUE(BannerShown());
}

TEST_F(AdTestScreenTest, TheRewardedButtonAsksForARewardWithNoGameEffect) {
    // The rewarded ad is first requested at 6 s, so this leaves 0.6 s for it to load.
    Run(6.6);
    ButtonNamed("rewardedBtn").Click();
    EXPECT_EQ(AdsManager::instance->rewardType, 0);
    world.Tick(test::kFrame);
    EXPECT_EQ(network->ShowingFormat(), AdFormat::Rewarded);
    ButtonNamed("testSuiteBtn").Click();
    EXPECT_TRUE(network->AdInspectorOpen());
}

}  // namespace
}  // namespace rr
