/*
 * Checks AdsManager against a simulated ads service: when each format is requested, shown,
 * reloaded and held back, and where an earned reward goes. The usual path is to set identifiers,
 * call InitializeAds, let the delayed first loads finish, then show an ad and close it through the
 * simulator. The manager handles an ad's events on a later tick, so a tick comes before the
 * checks. Reload delays and cooldowns run in game time, which stands still behind a full-screen
 * ad, so they are counted from the close.
 */
#include "ads/AdsManager.hpp"
#include "ads/AdsScenario.hpp"

#include "AdsTestSupport.hpp"
#include "platform/core/Application.hpp"
#include "platform/sdk/AdsSdk.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace rr {
namespace {

using test::Logged;

// Stands in for the two level-run controllers: records the hand-backs it gets.
class FakeController : public Component {
public:
    explicit FakeController(std::vector<std::string> operations) : operations_(std::move(operations)) {}
    // Static, so the record covers every controller and outlives a destroyed one. It also outlives
    // a test, which is why SetUp of AdsManagerTest has to empty it.
    static inline std::vector<std::string> calls;

protected:
    void OnCreated() override {
        // The handlers hold only a weak reference, because a registration stays behind when its
        // component is destroyed. A call after that throws NoLiveInstance, the situation the test
        // of a vanished controller relies on.
        for (const std::string& name : operations_)
            Operations::Register(name, {}, [name, weak = Weak<FakeController>(this)](const std::vector<OpArg>&) {
                if (!weak) throw Operations::NoLiveInstance(name);
                calls.push_back(name);
            });
    }

private:
    std::vector<std::string> operations_;
};

// Ordered by reward type: index 0 is for type 1, index 1 for type 2, index 2 for type 3. The
// HandBackTest cases pick their expected calls by index, so kCurrent has to keep the same order.
const std::vector<std::string> kClassic = {"GamePlayMasterControl.AfterRespawnRewardAdComplete",
                                           "GamePlayMasterControl.OnCashRewardAdComplete",
                                           "GamePlayMasterControl.SkipLevelRewardComplete"};
const std::vector<std::string> kCurrent = {"Gameplay.OnRespawnAdComplete", "Gameplay.OnTrippleRewardAdComplete",
                                           "Gameplay.OnSkipLevelAdComplete"};

class AdsManagerTest : public test::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        FakeController::calls.clear();
    }
    // Starts the ads and waits until every format has loaded.
    AdsManager& Started() {
        AdsManager& ads = Ads();
        ads.AdmobBannerID = "unit/banner";
        ads.RectBannerID = "unit/rect";
        ads.AdmobIntersID = "unit/inters";
        ads.myAdmobRewardedID = "unit/rewarded";
        ads.appOpenID = "unit/app-open";
        ads.InitializeAds();
        // The rewarded ad is requested last, at 6 s; the extra 0.5 s covers its loading. With
        // FillMode::Never the loads have failed by then instead.
        Run(6.5);
        return ads;
    }
    // Counts requests, not successes: a load that ends without fill adds one too.
    int LoadsOf(AdFormat format) const {
        int n = 0;
        for (const auto& load : network->Loads()) n += load.format == format;
        return n;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The tick lets the
    // manager handle the reward, so callers can check the result straight away.
    void Earn() {
        ASSERT_EQ(network->EarnShowing(), "");
        world.Tick(test::kFrame);
    }
};

TEST_F(AdsManagerTest, InstanceMakesOnePersistentObjectOnFirstUse) {
    EXPECT_EQ(AdsManager::instance, nullptr);
    AdsManager& ads = AdsManager::Instance();
    EXPECT_EQ(&AdsManager::Instance(), &ads);
    EXPECT_EQ(ads.Obj().Name(), "AdsManager");
    EXPECT_EQ(ads.Obj().GetScene(), &world.SurvivorsScene());
    // -1 stands for no reward waiting; rewardType returns to it after a hand-back.
    EXPECT_EQ(ads.rewardType, -1);
    EXPECT_TRUE(ads.CanShowAppOpenAd);
}

struct FirstLoad {
    const char* log;
    double at;
};

TEST_F(AdsManagerTest, EachFormatLoadsWithItsOwnDelayInScaledTime) {
    AdsManager& ads = Ads();
    ads.BannerPosition = BannerPos::Bottom;
    ads.RectBannerPosition = RectBannerPos::TopLeft;
    ads.appOpenID = "";
    ads.InitializeAds();
    ASSERT_EQ(network->Loads().size(), 1u);  // the app-open ad at once, identifier as given
    EXPECT_EQ(network->Loads()[0].format, AdFormat::AppOpen);
    EXPECT_EQ(network->Loads()[0].adUnitId, "");
    EXPECT_EQ(network->Loads()[0].orientation, ScreenOrientation::Landscape);

    // The delays must not move while the time scale is zero. Counted in real time, all four would
    // have run out within these 10 s.
    Time::SetTimeScale(0.0f);
    Run(10.0);
    EXPECT_EQ(Logged("RequestBanner"), 0);
    Time::SetTimeScale(1.0f);
    double now = 0.0;
    for (const FirstLoad& load : {FirstLoad{"RequestBanner", 1}, FirstLoad{"RequestRectBanner", 2},
                                  FirstLoad{"RequestInterstitial", 4}, FirstLoad{"RequestRewardBasedVideo", 6}}) {
        // Stops 0.05 s short of the due time, then steps onto it. For the interstitial, now is 2
        // and at is 4: after 1.95 s there is no request, after another 0.05 s there is one.
        Run(load.at - now - 0.05);
        EXPECT_EQ(Logged(load.log), 0) << load.log;
        Run(0.05);
        EXPECT_EQ(Logged(load.log), 1) << load.log;
        now = load.at;
    }
    EXPECT_EQ(network->DescribeBanner(ads.bannerView1.get())->position, AdPosition::Bottom);
    EXPECT_EQ(network->DescribeBanner(ads.rectBannerView.get())->position, AdPosition::TopLeft);
    EXPECT_EQ(network->DescribeBanner(ads.rectBannerView.get())->size, AdSize::MediumRectangle());
    EXPECT_EQ(Logged("app open ad failed to load an ad with error : Code: 1, Domain: sim.ads, Message: Invalid "
                     "request: the ad unit identifier is empty."),
              1);
}

TEST_F(AdsManagerTest, InitializeAdsActsOncePerProcess) {
    AdsManager& ads = Ads();
    ads.InitializeAds();
    ads.InitializeAds();
    // Goes past the last delay, at 6 s, so that requests scheduled twice would show up in the
    // counts.
    Run(8.0);
    EXPECT_EQ(network->InitializeCalls(), 1);
    EXPECT_EQ(Logged("RequestBanner"), 1);
    EXPECT_EQ(LoadsOf(AdFormat::AppOpen), 1);
}

TEST_F(AdsManagerTest, ABannerRequestedByShowIsShownOnlyByTheNextShow) {
    AdsManager& ads = Ads();
    // InitializeAds is not called here, so this show finds no view and starts the request itself.
    // The view that arrives stays hidden, because the earlier show is not carried over to it.
    ads.ShowBanner();
    Run(1.6);
    ASSERT_NE(ads.bannerView1, nullptr);
    EXPECT_FALSE(network->DescribeBanner(ads.bannerView1.get())->visible);
    ads.ShowBanner();
    EXPECT_TRUE(network->DescribeBanner(ads.bannerView1.get())->visible);
    ads.HideAllAds();
    EXPECT_FALSE(network->DescribeBanner(ads.bannerView1.get())->visible);
}

TEST_F(AdsManagerTest, ANewerBannerViewReplacesTheOlderOneOnScreen) {
    AdsManager& ads = Ads();
    ads.InitializeAds();  // a request at 1 s
    Run(0.5);
    ads.ShowBanner();  // no view yet: another request at 1.5 s
    Run(0.6);
    // Taken at 1.1 s, when the first request has made its view. Holding the shared pointer keeps
    // that view alive, so its address still identifies it after the manager has replaced it.
    auto first = ads.bannerView1;
    ads.ShowBanner();
    // At 1.6 s the second request has put a new view in place. The last ShowBanner went to the old
    // one, yet the new view must be visible, and HideBanner must act on it.
    Run(0.5);
    ASSERT_NE(ads.bannerView1, first);
    EXPECT_TRUE(network->DescribeBanner(first.get())->destroyed);
    EXPECT_TRUE(network->DescribeBanner(ads.bannerView1.get())->visible);
    ads.HideBanner();
    EXPECT_FALSE(network->DescribeBanner(ads.bannerView1.get())->visible);
}

TEST_F(AdsManagerTest, AFailedInterstitialLoadIsReportedAndNotRetriedUntilTheNextShow) {
    network->SetFillMode(SimulatedAds::FillMode::Never);
    AdsManager& ads = Started();
    EXPECT_EQ(Logged("interstitial ad failed to load an ad with error : Code: 3, Domain: sim.ads, Message: No fill.",
                     LogLevel::Error),
              1);
    EXPECT_EQ(Logged("Rewarded ad failed to load an ad with error : Code: 3, Domain: sim.ads, Message: No fill.",
                     LogLevel::Error),
              1);
    // Far longer than the 5 s reload delay, so an automatic retry would raise the count to 2.
    Run(30.0);
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads.IsInterstitialReady());

    bool wentOn = false;
    ads.ShowAdmobInterstitial([&] { wentOn = true; });
    EXPECT_TRUE(wentOn);  // nothing to show: the caller goes on at once
    // The show that found nothing schedules a reload 5 s ahead: none yet at 4.9 s, one by 5.1 s.
    Run(4.9);
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1);
    Run(0.2);
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 2);
}

// The show and the close each lead to a reload after 5 s and to a cooldown for the app-open ad, 30
// s from the opening and 20 s from the close. Game time does not pass between the two, so after
// the close all four delays run side by side.
TEST_F(AdsManagerTest, AnInterstitialRunsItsCooldownAndReloadsAfterItCloses) {
    AdsManager& ads = Started();
    ASSERT_TRUE(ads.IsInterstitialReady());
    EXPECT_EQ(Logged("Interstitial ad loaded with response : " + ads.interstitial->GetResponseInfo().ToString()), 1);
    bool wentOn = false;
    ads.ShowAdmobInterstitial([&] { wentOn = true; });
    world.Tick(test::kFrame);
    EXPECT_EQ(Logged("interstitial Opened."), 1);
    EXPECT_EQ(Logged("Interstitial ad paid 1500 USD."), 1);
    EXPECT_FALSE(ads.CanShowAppOpenAd);

    // Game time stands still behind the ad: no reload falls due, the ad is not torn down.
    Run(12.0);
    EXPECT_EQ(network->ShowingFormat(), AdFormat::Interstitial);
    EXPECT_TRUE(AdsScenario::State()["holdingGame"].get<bool>());
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1);
    EXPECT_FALSE(wentOn);

    ASSERT_EQ(network->CloseShowing(), "");
    world.Tick(test::kFrame);
    EXPECT_EQ(Logged("interstitial closed."), 1);
    EXPECT_TRUE(wentOn);
    EXPECT_FALSE(AdsScenario::State()["holdingGame"].get<bool>());
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1);
    EXPECT_FALSE(ads.CanShowAppOpenAd);
    Run(4.9);
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 1);
    Run(0.2);
    // 5 s of game time after the show and after the close, which is the same moment.
    EXPECT_EQ(LoadsOf(AdFormat::Interstitial), 3);
    // The first cooldown to end re-enables the app-open ad: the close's 20 s, before the
    // opening's 30 s (which stood still behind the ad).
    Run(14.8);
    // 4.9 + 0.2 + 14.8 puts this 19.9 s after the close; the next step reaches 20.1 s.
    EXPECT_FALSE(ads.CanShowAppOpenAd);
    Run(0.2);
    EXPECT_TRUE(ads.CanShowAppOpenAd);
    EXPECT_EQ(Logged("CanShowAppOpenAd Set to true"), 1);
    // Now 29.9 s after the close. By 30.1 s the longer cooldown ends as well and sets the flag
    // again, although it is already true, hence the second log line.
    Run(9.8);
    EXPECT_EQ(Logged("CanShowAppOpenAd Set to true"), 1);
    Run(0.2);
    EXPECT_EQ(Logged("CanShowAppOpenAd Set to true"), 2);
}

TEST_F(AdsManagerTest, AWaitingSceneChangeGoesOnWhenTheInterstitialCannotOpenOrIsDestroyed) {
    AdsManager& ads = Started();
    ads.ShowAdmobRewarded(0);  // on screen first, so the interstitial fails to open
    // A counter and not a flag, so that a callback run twice for one show would be noticed.
    int wentOn = 0;
    ads.ShowAdmobInterstitial([&] { ++wentOn; });
    // Both shows were called before any tick. The failure to open is only reported on the next
    // one, so the caller is still waiting here.
    EXPECT_EQ(wentOn, 0);
    world.Tick(test::kFrame);
    EXPECT_EQ(wentOn, 1);
    EXPECT_EQ(Logged("interstitial ad failed to open full screen content with error : Code: 5, Domain: sim.ads, "
                     "Message: Another full-screen ad is already showing.",
                     LogLevel::Error),
              1);
    network->CloseShowing();
    Run(6.0);  // the interstitial reloads
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowAdmobInterstitial([&] { ++wentOn; });
    // No tick has passed since the show, so the ad has not opened. The callback must run during
    // the destroy itself, or the scene change waiting for it would never go on.
    ads.DestroyInterstitial();
    EXPECT_EQ(wentOn, 2);
    EXPECT_FALSE(network->ShowingFormat().has_value());
}

TEST_F(AdsManagerTest, ReturningToTheGameShowsTheAppOpenAdOnlyAfterTheCooldown) {
    AdsManager& ads = Started();
    ads.ShowAdmobInterstitial();
    world.Tick(test::kFrame);
    network->CloseShowing();
    world.Tick(test::kFrame);
    // Half of the 20 s cooldown that began with the close; the 10.1 s further down take it past
    // its end.
    Run(10.0);
    Application::Pause();
    Application::Resume();
    EXPECT_EQ(Logged("App open ad is not ready yet."), 1);
    EXPECT_FALSE(network->ShowingFormat().has_value());
    Run(10.1);
    Application::Pause();
    EXPECT_FALSE(network->ShowingFormat().has_value());  // pausing shows nothing
    Application::Resume();
    EXPECT_EQ(Logged("Showing app open ad."), 1);
    EXPECT_EQ(network->ShowingFormat(), AdFormat::AppOpen);

    network->CloseShowing();
    world.Tick(test::kFrame);
    EXPECT_EQ(Logged("App open ad full screen content closed."), 1);
    // Requested on closing, without the 5 s delay that the interstitial and the rewarded ad have.
    EXPECT_EQ(LoadsOf(AdFormat::AppOpen), 2);
}

TEST_F(AdsManagerTest, AStaleAppOpenAdIsNotShownOnReturn) {
    AdsManager& ads = Started();
    const auto now = std::chrono::system_clock::now();
    // The ad expires four hours after its load, by the system clock. The load came before now was
    // read, so the expiry is at most four hours ahead; 239 minutes as the lower bound leaves a
    // minute for the test's own running time.
    EXPECT_GT(ads._expireTime, now + std::chrono::minutes(239));
    EXPECT_LE(ads._expireTime, now + std::chrono::hours(4));
    ASSERT_TRUE(ads.IsOpenAppAdAvailable());
    ads._expireTime = now - std::chrono::seconds(1);
    EXPECT_FALSE(ads.IsOpenAppAdAvailable());
    Application::Resume();
    EXPECT_FALSE(network->ShowingFormat().has_value());
    EXPECT_EQ(Logged("Showing app open ad."), 0);
    EXPECT_EQ(LoadsOf(AdFormat::AppOpen), 1);  // and not reloaded
}

// expected is compared in order, so the case with two controllers also fixes that the classic one
// is called before the current one.
struct HandBackCase {
    const char* name;
    int rewardType;
    bool classic;
    bool current;
    std::vector<std::string> expected;
};

void PrintTo(const HandBackCase& c, std::ostream* out) { *out << c.name; }

class HandBackTest : public AdsManagerTest, public ::testing::WithParamInterface<HandBackCase> {};

TEST_P(HandBackTest, AnEarnedRewardGoesToTheControllersThatExistOnce) {
    const HandBackCase& c = GetParam();
    if (c.classic) scene->CreateObject("GamePlayMasterControl").AddComponent<FakeController>(kClassic);
    if (c.current) scene->CreateObject("Gameplay").AddComponent<FakeController>(kCurrent);
    AdsManager& ads = Started();
    ads.ShowAdmobRewarded(c.rewardType);
    EXPECT_EQ(ads.rewardType, c.rewardType);
    world.Tick(test::kFrame);
    Earn();
    EXPECT_EQ(FakeController::calls, c.expected);
    EXPECT_EQ(ads.rewardType, -1);
    EXPECT_EQ(Logged("Rewarded ad rewarded the user. Type: coins, amount: 1."), 1);
    EXPECT_EQ(Logged("GiveRewards"), 1);
    EXPECT_EQ(Logged("Rewarded ad full screen content opened."), 1);
    EXPECT_EQ(Logged("Rewarded ad recorded an impression."), 1);
    EXPECT_EQ(Logged("Rewarded ad paid 1500 USD."), 1);
    // Closing comes after the reward was handed over and rewardType went back to -1, so the list
    // of calls must not grow.
    network->CloseShowing();
    Run(1.0);
    EXPECT_EQ(FakeController::calls, c.expected);
    EXPECT_EQ(Logged("Rewarded ad full screen content closed."), 1);
}

// Type 1 with both controllers present gives two calls, kClassic[0] and then kCurrent[0]. Type 0
// gives none although both exist, and type 1 without a controller gives none either; the type must
// still be reset in these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandBackTest,
    ::testing::Values(
        HandBackCase{"RespawnBoth", 1, true, true, {kClassic[0], kCurrent[0]}},
        HandBackCase{"CashClassic", 2, true, false, {kClassic[1]}},
        HandBackCase{"TripleCurrent", 2, false, true, {kCurrent[1]}},
        HandBackCase{"SkipCurrent", 3, false, true, {kCurrent[2]}},
        HandBackCase{"SkipClassic", 3, true, false, {kClassic[2]}},
        HandBackCase{"TestScreen", 0, true, true, {}},
        HandBackCase{"NoController", 1, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, ARewardForAControllerThatIsGoneIsDroppedQuietly) {
    SceneObject& gameplay = scene->CreateObject("Gameplay");
    gameplay.AddComponent<FakeController>(kCurrent);
    AdsManager& ads = Started();
    world.Destroy(gameplay);  // its operations stay registered, bound to nothing
    ads.ShowAdmobRewarded(1);
    world.Tick(test::kFrame);
    Earn();
    // The operation found by name throws NoLiveInstance. That has to count as having no
    // controller: no Exception line in the log, and the type is cleared as after a delivered
    // reward.
    EXPECT_TRUE(FakeController::calls.empty());
    EXPECT_EQ(ads.rewardType, -1);
    for (const LogLine& line : Log::History()) EXPECT_NE(line.level, LogLevel::Exception) << line.text;
}

TEST_F(AdsManagerTest, ClosingARewardedAdUnwatchedHandsNothingBack) {
    scene->CreateObject("Gameplay").AddComponent<FakeController>(kCurrent);
    AdsManager& ads = Started();
    ads.ShowAdmobRewarded(3);
    // Too short a time to earn the reward; the 20 s in the next test play the ad to its end.
    Run(2.0);
    network->CloseShowing();
    Run(10.0);
    EXPECT_TRUE(FakeController::calls.empty());
    EXPECT_EQ(Logged("GiveRewards"), 0);
    // Closing does not reset the type, so 3 stays until a later show sets another.
    EXPECT_EQ(ads.rewardType, 3);
}

TEST_F(AdsManagerTest, ARewardedShowRequestReloadsByWhetherAnAdWasShown) {
    AdsManager& ads = Started();
    EXPECT_TRUE(ads.RewardIsAvailable());
    ads.ShowAdmobRewarded(0);
    EXPECT_FALSE(ads.RewardIsAvailable());
    Run(20.0);  // watched on: game time stands still behind the ad, so no reload falls due
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 1);
    network->CloseShowing();
    world.Tick(test::kFrame);
    EXPECT_EQ(Logged("GiveRewards"), 1);  // played to its end: type 0 hands nothing back

    // From here the reloads fail, which keeps RewardIsAvailable false and sends the last show down
    // the path without an ad.
    network->SetFillMode(SimulatedAds::FillMode::Never);
    // Counted from the close, the total is one load at 4.9 s, two at 5.1 s and three at 10.1 s.
    Run(4.9);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 1);
    Run(0.2);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 2);  // 5 s after the close
    Run(5.0);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), 3);  // and 10 s of game time after the show
    ASSERT_FALSE(ads.RewardIsAvailable());
    const int before = LoadsOf(AdFormat::Rewarded);
    // With nothing to show, the type is stored all the same, and a single reload follows after 5 s
    // instead of the 10 s that a real show sets.
    ads.ShowAdmobRewarded(2);
    EXPECT_EQ(ads.rewardType, 2);
    Run(4.9);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before);
    Run(0.2);
    EXPECT_EQ(LoadsOf(AdFormat::Rewarded), before + 1);
}

// An ads service whose every call throws.
class BrokenAds : public AdsSdk {
public:
    // Being noreturn, it lets the overrides that have a result type end without a return
    // statement.
    [[noreturn]] static void Fail() { throw std::runtime_error("service down"); }
    void Initialize(std::function<void()>) override { Fail(); }
    std::shared_ptr<BannerView> CreateBannerView(const std::string&, AdSize, AdPosition) override { Fail(); }
    AdSize CurrentOrientationAnchoredAdaptiveBannerSize(int) const override { Fail(); }
    void LoadInterstitial(const std::string&, const AdRequest&, InterstitialLoaded) override { Fail(); }
    void LoadRewarded(const std::string&, const AdRequest&, RewardedLoaded) override { Fail(); }
    void LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&, AppOpenLoaded) override { Fail(); }
    void OpenAdInspector(std::function<void(const AdError*)>) override { Fail(); }
    void SetPartnerAPrivacy(const PartnerAPrivacy&) override { Fail(); }
    void SetPartnerBPrivacy(const PartnerBPrivacy&) override { Fail(); }
};

TEST_F(AdsManagerTest, ServiceExceptionsAreLoggedAndTheManagerGoesOn) {
    // Installed before the manager is made, so that it meets the failing service from its first
    // call.
    AdsSdk::Install(std::make_shared<BrokenAds>());
    AdsManager& ads = Ads();
    ads.InitializeAds();
    // The flag stays set although the start threw, and the delayed requests still go out during
    // the run below, where each logs its own failure.
    EXPECT_TRUE(AdsManager::isInitialized());
    Run(6.5);
    // There is no view, so this only schedules another request 1 s ahead. The test does not run
    // that far, and RequestBanner's exception is still counted once.
    ads.ShowBanner();
    ads.OpenAdInspector();
    EXPECT_EQ(Logged("AdsManager.InitializeAds: service down", LogLevel::Exception), 1);
    EXPECT_EQ(Logged("AdsManager.RequestBanner: service down", LogLevel::Exception), 1);
    EXPECT_EQ(Logged("AdsManager.RequestRewarded: service down", LogLevel::Exception), 1);
    EXPECT_EQ(Logged("AdsManager.LoadAppOpenAd: service down", LogLevel::Exception), 1);
    EXPECT_EQ(Logged("AdsManager.OpenAdInspector: service down", LogLevel::Exception), 1);
    EXPECT_EQ(ads.bannerView1, nullptr);
    EXPECT_FALSE(ads.RewardIsAvailable());
    EXPECT_TRUE(ads.CanShowAppOpenAd);
}

}  // namespace
}  // namespace rr
