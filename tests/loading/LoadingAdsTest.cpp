// A change of screen around its ads: the interstitial before the load, the rectangle banner
// while the loading screen shows.
#include <gtest/gtest.h>

#include "LoaderFixture.hpp"
#include "ads/AdServices.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsScenario.hpp"
#include "loading/BuildIndex.hpp"
#include "platform/sdk/SimulatedAds.hpp"

namespace rr {
namespace {

using test::LoaderFixture;

class LoadingAdsTest : public LoaderFixture {
protected:
    static constexpr double kLoadingSeconds = LoadingDetails::kDefaultLoadingTime;

    SimulatedAds& Network() { return dynamic_cast<SimulatedAds&>(AdServices::Ads()); }
    void BeforeBoot() override { Network().SetFillMode(SimulatedAds::FillMode::Always); }

    void WaitForAnInterstitial() {
        ASSERT_GE(FramesUntil([] { return AdsManager::Instance().IsInterstitialReady(); }), 0)
            << "no interstitial was loaded";
    }
    bool InterstitialShowing() { return Network().ShowingFormat() == AdFormat::Interstitial; }
    // Back to the menu from a level, the way the level run asks.
    void BackToMenuWithInterstitial() { Loader().LoadScene(BuildIndex::kMainMenu, true, true, true); }
    bool Reloaded() const { return Builds(BuildIndex::kMainMenu) == 2; }
};

TEST_F(LoadingAdsTest, TheLoadWaitsForTheInterstitialAndGoesOnWhenItCloses) {
    WaitForAnInterstitial();
    BackToMenuWithInterstitial();
    Seconds(8.0);
    EXPECT_TRUE(InterstitialShowing());
    EXPECT_FALSE(Reloaded());
    EXPECT_TRUE(IsLoaded(BuildIndex::kLoading));
    ASSERT_EQ(Network().CloseShowing(), "");
    const int frames = FramesUntil([this] { return LoadingSceneGone(); });
    EXPECT_GE(frames * kFrame, kLoadingSeconds);
    EXPECT_TRUE(Reloaded());
    EXPECT_EQ(Loader().LoadedLevelIndexStack, (std::vector<int>{BuildIndex::kMainMenu}));
}

TEST_F(LoadingAdsTest, AnInterstitialThatFailsToOpenDoesNotStopTheLoad) {
    WaitForAnInterstitial();
    ASSERT_GE(FramesUntil([] { return AdsManager::Instance().RewardIsAvailable(); }), 0);
    AdsManager::Instance().ShowAdmobRewarded(0);  // on screen, so the interstitial cannot open
    Frames(2);
    BackToMenuWithInterstitial();
    ASSERT_GE(FramesUntil([] { return Log::Contains("interstitial ad failed to open full screen content"); }), 0);
    ASSERT_EQ(Network().CloseShowing(), "");  // the rewarded ad, which holds the game while it shows
    EXPECT_GT(FramesUntilLoaded(), 0);
    EXPECT_TRUE(Reloaded());
}

TEST_F(LoadingAdsTest, WithNoInterstitialReadyTheLoadGoesOnAtOnce) {
    ASSERT_FALSE(AdsManager::Instance().IsInterstitialReady());
    BackToMenuWithInterstitial();
    const int frames = FramesUntilLoaded();
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames * kFrame, kLoadingSeconds + 0.25);
    EXPECT_TRUE(Reloaded());
}

TEST_F(LoadingAdsTest, TheRectangleBannerShowsWhileLoadingAndGoesWithTheLoadingScene) {
    Seconds(3.0);  // the rectangle banner's view is made two seconds into the run
    Loader().LoadScene(BuildIndex::kMainMenu, true, true, false);
    Seconds(1.0);
    EXPECT_EQ(AdsScenario::State()["rectangle"]["shown"], true);
    ASSERT_GT(FramesUntil([this] { return LoadingSceneGone(); }), 0);
    EXPECT_EQ(AdsScenario::State()["rectangle"]["shown"], false);
}

}  // namespace
}  // namespace rr
