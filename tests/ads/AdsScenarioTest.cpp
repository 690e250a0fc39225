/*
 * Checks the JSON state and the text commands of AdsScenario, which let a caller watch and drive
 * the ads without touching the service. Reading the state must work before an AdsManager exists
 * and must not create one. Commands return an empty string on success and a message otherwise;
 * what they do to a full-screen ad shows in the state after the next tick.
 */
#include "ads/AdsScenario.hpp"

#include "AdsTestSupport.hpp"

#include <gtest/gtest.h>

namespace rr {
namespace {

using AdsScenarioTest = test::AdsFixture;

TEST_F(AdsScenarioTest, WithoutAnAdManagerEverythingReadsAbsentAndNoneIsMade) {
    const auto state = AdsScenario::State();
    // This compares text, so the order of the keys counts as well. The last values match those of
    // a new manager: app-open ads allowed and no reward waiting.
    EXPECT_EQ(state.dump(),
              R"({"banner":{"exists":false,"shown":false},"rectangle":{"exists":false,"shown":false},)"
              R"("interstitial":{"loaded":false,"showing":false},"rewarded":{"loaded":false,"showing":false},)"
              R"("appOpen":{"loaded":false,"showing":false},"canShowAppOpenAd":true,"rewardType":-1,"holdingGame":false})");
    EXPECT_EQ(AdsManager::instance, nullptr);
}

TEST_F(AdsScenarioTest, TheStateFollowsTheAdsAndTheCommandsDriveThem) {
    AdsManager& ads = Ads();
    ads.AdmobBannerID = ads.RectBannerID = ads.AdmobIntersID = ads.myAdmobRewardedID = ads.appOpenID = "u";
    EXPECT_EQ(AdsScenario::Command("nofill"), "");
    ads.InitializeAds();
    Run(7.0);
    auto state = AdsScenario::State();
    EXPECT_TRUE(state["banner"]["exists"].get<bool>());
    EXPECT_FALSE(state["banner"]["shown"].get<bool>());  // a view without an ad shows nothing
    EXPECT_FALSE(state["rewarded"]["loaded"].get<bool>());

    EXPECT_EQ(AdsScenario::Command("fill"), "");
    ads.ShowAdmobRewarded(1);  // none ready: a reload in 5 s
    Run(5.6);
    ads.ShowBanner();
    state = AdsScenario::State();
    EXPECT_TRUE(state["rewarded"]["loaded"].get<bool>());
    // Stored by the show that found no ad, so it reads 1 before a rewarded ad has been on screen.
    EXPECT_EQ(state["rewardType"], 1);

    ads.ShowAdmobRewarded(1);
    world.Tick(test::kFrame);
    state = AdsScenario::State();
    EXPECT_TRUE(state["rewarded"]["showing"].get<bool>());
    EXPECT_TRUE(state["holdingGame"].get<bool>());
    EXPECT_FALSE(state["canShowAppOpenAd"].get<bool>());
    // The reward has to be earned while the ad is still showing, so this comes before the close.
    // One tick then delivers both, which ends the hold on the game and resets the type.
    EXPECT_EQ(AdsScenario::Earn(), "");
    EXPECT_EQ(AdsScenario::Close(), "");
    world.Tick(test::kFrame);
    state = AdsScenario::State();
    EXPECT_FALSE(state["rewarded"]["showing"].get<bool>());
    EXPECT_FALSE(state["holdingGame"].get<bool>());
    EXPECT_EQ(state["rewardType"], -1);
    EXPECT_EQ(AdsScenario::Close(), "no full-screen ad is showing");
    EXPECT_EQ(AdsScenario::Earn(), "no full-screen ad is showing");
    EXPECT_EQ(AdsScenario::Command("skip"), "ads takes fill, nofill, earn or close, got \"skip\"");
}

// Where the banners stand, in the layout's reference units (origin bottom-left): the
// simulated device's dp sizes scaled to the 1280 wide screen, at their positions.
TEST_F(AdsScenarioTest, AShownBannerSaysWhereItStands) {
    AdsManager& ads = Ads();
    ads.AdmobBannerID = ads.RectBannerID = "u";
    ads.RectBannerPosition = RectBannerPos::BottomLeft;
    EXPECT_EQ(AdsScenario::Command("fill"), "");
    ads.InitializeAds();
    Run(3.0);
    EXPECT_FALSE(AdsScenario::State()["banner"].contains("rect")) << "hidden, it stands nowhere";
    ads.ShowBanner();
    ads.ShowBannerRectangle();
    const auto state = AdsScenario::State();
    // The values are x, y, width and height. The medium rectangle is 300 by 250 dp, so 524.59 /
    // 300 gives a scale of about 1.7486, and 250 times that is 437.16. The banner's top edge is at
    // 611.58 + 108.42 = 720: with no position set it stands at the top.
    EXPECT_EQ(state["banner"]["rect"], nlohmann::json({0.0, 611.58, 1280.0, 108.42}));
    EXPECT_EQ(state["rectangle"]["rect"], nlohmann::json({0.0, 0.0, 524.59, 437.16}));
}

}  // namespace
}  // namespace rr
