/*
 * Plays ads through the simulated network from load to close. Load calls and shown ads answer
 * through callbacks that arrive during a later World::Tick, so the tests step time with Run before
 * reading what was recorded. ClickShowing, EarnShowing and CloseShowing stand in for the player
 * and return an empty string, or the reason they could not act. Tests that need other settings
 * make a second SimulatedAds, which the fixture's world drives as well.
 */
#include "platform/sdk/SimulatedAds.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace rr {
namespace {

constexpr double kFrame = 1.0 / 60;

// The expectations below repeat these values: an answer after 0.5 s, a reward after 5 s, "paid
// 2100 EUR" and 3 gems. Change them together.
AdNetworkSettings Settings(float fillRate = 1.0f) {
    AdNetworkSettings s;
    s.fillRate = fillRate;
    s.latency = 0.5f;
    s.fullScreenLength = 5.0f;
    s.paidValueMicros = 2100;
    s.currencyCode = "EUR";
    s.rewardType = "gems";
    s.rewardAmount = 3;
    return s;
}

// Records a full-screen ad's events in the order they arrive.
struct Events {
    std::vector<std::string> seen;
    // The handlers keep a pointer to this object, so it must stay in place for as long as a tick
    // can still raise one of the ad's events.
    void Watch(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened = [this] { seen.push_back("opened"); };
        ad.OnAdImpressionRecorded = [this] { seen.push_back("impression"); };
        ad.OnAdPaid = [this](const AdValue& v) { seen.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
        ad.OnAdClicked = [this] { seen.push_back("clicked"); };
        ad.OnAdFullScreenContentClosed = [this] { seen.push_back("closed"); };
        ad.OnAdFullScreenContentFailed = [this](const AdError& e) { seen.push_back("failed " + std::to_string(e.code)); };
    }
};

class SimulatedAdsTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Rounded, not truncated: 0.5 s divided by a frame may land just under 30, and losing that
        // frame would miss an answer due exactly then.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Tick(kFrame);
    }
    // Turns a load that answers later into a plain call: starts it, runs the clock for the latency
    // set in Settings, and returns the ad, or null if none came. The callback writes to a local
    // variable, so the answer must arrive within that half second.
    template <class Ad, class LoadFn>
    std::shared_ptr<Ad> LoadNow(LoadFn load) {
        std::shared_ptr<Ad> got;
        load([&](std::shared_ptr<Ad> ad, const AdError*) { got = ad; });
        Run(0.5);
        return got;
    }
    std::shared_ptr<RewardedAd> LoadRewarded() {
        return LoadNow<RewardedAd>([&](auto done) { ads.LoadRewarded("unit/r", {}, done); });
    }
    std::shared_ptr<InterstitialAd> LoadInterstitial() {
        return LoadNow<InterstitialAd>([&](auto done) { ads.LoadInterstitial("unit/i", {}, done); });
    }

    // Declared before ads, so it is there when the service is made and is destroyed after it.
    World world;
    SimulatedAds ads{Settings()};
};

TEST_F(SimulatedAdsTest, ALoadAnswersAfterItsLatencyInALaterFrame) {
    bool answered = false;
    std::shared_ptr<InterstitialAd> got;
    ads.LoadInterstitial("unit/i", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
        answered = true;
        got = ad;
        EXPECT_EQ(error, nullptr);
    });
    EXPECT_FALSE(answered);
    // 27 frames, three short of the latency; the next Run brings the total to 30.
    Run(0.45);
    EXPECT_FALSE(answered);
    Run(0.05);
    ASSERT_TRUE(answered);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(got->CanShowAd());
}

struct FillCase {
    const char* name;
    float fillRate;
    SimulatedAds::FillMode mode;
    std::string unitId;
    int errorCode;  // -1: filled
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

// SimulatedAdsTest is already a test fixture, so only the parameter interface is added to it.
class FillTest : public SimulatedAdsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, TheAnswerFollowsTheRateTheForcedModeAndTheIdentifier) {
    const FillCase& c = GetParam();
    SimulatedAds network(Settings(c.fillRate));
    network.SetFillMode(c.mode);
    // Means that no answer came, since -1 already stands for a filled load.
    int code = -2;
    network.LoadRewarded(c.unitId, {}, [&](std::shared_ptr<RewardedAd> ad, const AdError* error) {
        code = error ? error->code : -1;
        // Exactly one of the two is set: an ad without an error, or an error without an ad.
        EXPECT_EQ(ad == nullptr, error != nullptr);
    });
    Run(0.5);
    EXPECT_EQ(code, c.errorCode);
    // The load is recorded whether it was filled or refused.
    ASSERT_EQ(network.Loads().size(), 1u);
    EXPECT_EQ(network.Loads()[0].adUnitId, c.unitId);
}

// The forced cases pair a mode with the opposite rate, so only the mode can explain the result.
// The empty identifier is tried with forced fill, which shows that an invalid request is refused
// before the mode counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(FillCase{"RateOne", 1.0f, SimulatedAds::FillMode::ByRate, "u", -1},
                      FillCase{"RateZero", 0.0f, SimulatedAds::FillMode::ByRate, "u", SimulatedAds::kNoFill},
                      FillCase{"ForcedFill", 0.0f, SimulatedAds::FillMode::Always, "u", -1},
                      FillCase{"ForcedNoFill", 1.0f, SimulatedAds::FillMode::Never, "u", SimulatedAds::kNoFill},
                      FillCase{"EmptyIdentifier", 1.0f, SimulatedAds::FillMode::Always, "",
                               SimulatedAds::kInvalidRequest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdsTest, TheForcedModeAppliesToLoadsAlreadyUnderWay) {
    int code = -2;
    ads.LoadInterstitial("u", {}, [&](std::shared_ptr<InterstitialAd>, const AdError* e) { code = e ? e->code : -1; });
    // Set after the load began, so the mode must be read when the answer falls due, not when the
    // request is made.
    ads.SetFillMode(SimulatedAds::FillMode::Never);
    Run(0.5);
    EXPECT_EQ(code, SimulatedAds::kNoFill);
}

TEST_F(SimulatedAdsTest, FillsByRateRepeatWithTheSameSeed) {
    // Each call builds a new network, so its random draws start again from the seed. All 24 loads
    // fall due together and one Run answers them, leaving a letter or a dash for each.
    auto draws = [&](std::uint32_t seed) {
        AdNetworkSettings s = Settings(0.5f);
        s.seed = seed;
        SimulatedAds network(s);
        std::string pattern;
        for (int i = 0; i < 24; ++i)
            network.LoadInterstitial("u", {}, [&](std::shared_ptr<InterstitialAd> ad, const AdError*) {
                pattern += ad ? 'F' : '-';
            });
        Run(0.5);
        return pattern;
    };
    const std::string first = draws(7);
    EXPECT_EQ(first.size(), 24u);
    EXPECT_EQ(first, draws(7));
    // Both outcomes must occur, or a network that ignored the rate would also repeat itself and
    // pass.
    EXPECT_NE(first.find('F'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
}

TEST_F(SimulatedAdsTest, AShownAdOpensAndStaysUntilClosed) {
    auto ad = LoadInterstitial();
    ASSERT_NE(ad, nullptr);
    Events events;
    events.Watch(*ad);
    ad->Show();
    EXPECT_TRUE(events.seen.empty());  // nothing inside the call itself
    EXPECT_FALSE(ad->CanShowAd());
    // Far beyond the ad's 5 s length: running out of time does not close it.
    Run(60.0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid 2100 EUR"}));
    EXPECT_EQ(ads.ShowingFormat(), AdFormat::Interstitial);
    EXPECT_EQ(ads.ClickShowing(), "");
    EXPECT_EQ(ads.CloseShowing(), "");
    // The screen is free as soon as CloseShowing returns, but the ad's own clicked and closed
    // events wait for the next tick.
    EXPECT_FALSE(ads.ShowingFormat().has_value());
    world.Tick(kFrame);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid 2100 EUR", "clicked", "closed"}));
    EXPECT_EQ(ads.CloseShowing(), "no full-screen ad is showing");
}

TEST_F(SimulatedAdsTest, AnAdShowsOnceAndNotOverAnother) {
    auto first = LoadInterstitial();
    auto second = LoadInterstitial();
    Events events1, events2;
    events1.Watch(*first);
    events2.Watch(*second);
    first->Show();
    second->Show();
    world.Tick(kFrame);
    EXPECT_EQ(events2.seen, (std::vector<std::string>{"failed " + std::to_string(SimulatedAds::kAlreadyShowing)}));
    ads.CloseShowing();
    // The screen is free again, so the refusal can only come from the ad having been shown before.
    // The closed event may arrive in the same tick, which is why only the last entry is checked.
    first->Show();
    world.Tick(kFrame);
    EXPECT_EQ(events1.seen.back(), "failed " + std::to_string(SimulatedAds::kAdReused));
}

TEST_F(SimulatedAdsTest, ARewardedAdEarnsOnlyWhenWatchedToTheEnd) {
    std::vector<Reward> rewards;
    // Loads a new ad on each call, because an ad can be shown only once. The short Run at the end
    // delivers the close while the ad is still held.
    auto watch = [&](double seconds) {
        auto ad = LoadRewarded();
        ad->Show([&](const Reward& r) { rewards.push_back(r); });
        Run(seconds);
        ads.CloseShowing();
        Run(0.1);
    };
    // 4.9 s is 294 frames and 5.1 s is 306, on either side of the 300 that make up the ad's
    // length.
    watch(4.9);
    EXPECT_TRUE(rewards.empty());
    watch(5.1);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, "gems");
    EXPECT_EQ(rewards[0].amount, 3.0);
}

TEST_F(SimulatedAdsTest, EarnShowingGrantsTheRewardOnceBeforeTheClose) {
    auto ad = LoadRewarded();
    Events events;
    events.Watch(*ad);
    ad->Show([&](const Reward&) { events.seen.push_back("reward"); });
    // Called before any tick, so the ad has not yet reported that it opened; the reward must still
    // be delivered after that event and before the close.
    EXPECT_EQ(ads.EarnShowing(), "");
    EXPECT_EQ(ads.EarnShowing(), "the showing rewarded ad has already earned its reward");
    ads.CloseShowing();
    // Runs past the 5 s mark, where a reward earned by watching would have come, to show that it
    // is not granted twice.
    Run(10.0);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"opened", "impression", "paid 2100 EUR", "reward", "closed"}));
    EXPECT_EQ(ads.EarnShowing(), "no full-screen ad is showing");
    // No pointer to the ad is kept, yet it still counts as the one showing.
    LoadInterstitial()->Show();
    EXPECT_EQ(ads.EarnShowing(), "the showing ad is not a rewarded ad");
}

TEST_F(SimulatedAdsTest, ADestroyedAdRaisesNothingAndLeavesTheScreen) {
    auto ad = LoadRewarded();
    Events events;
    events.Watch(*ad);
    ad->Show([&](const Reward&) { events.seen.push_back("reward"); });
    // Destroyed in the same frame as Show, so even the opened event that was on its way must be
    // dropped. The 6 s run also covers the moment the reward would fall due.
    ad->Destroy();
    EXPECT_FALSE(ads.ShowingFormat().has_value());
    Run(6.0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(SimulatedAdsTest, ABannerCountsOneImpressionPerLoadWhileVisible) {
    auto view = ads.CreateBannerView("unit/b", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    std::vector<std::string> seen;
    view->OnBannerAdLoaded = [&] { seen.push_back("loaded"); };
    view->OnAdImpressionRecorded = [&] { seen.push_back("impression"); };
    view->OnAdPaid = [&](const AdValue&) { seen.push_back("paid"); };
    view->LoadAd({});
    // Hidden before the load is answered: the ad still loads, but no impression or payment is
    // counted until the view is shown.
    view->Hide();
    Run(1.0);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    auto state = ads.DescribeBanner(view.get());
    ASSERT_TRUE(state.has_value());
    EXPECT_TRUE(state->loaded);
    EXPECT_FALSE(state->visible);
    EXPECT_EQ(state->adUnitId, "unit/b");
    EXPECT_EQ(state->position, AdPosition::BottomLeft);
    // Showing, hiding and showing again within one frame must still count a single impression for
    // this load.
    view->Show();
    view->Hide();
    view->Show();
    Run(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "impression", "paid"}));
    view->Destroy();
    // Showing a destroyed view changes nothing, though it can still be described while the pointer
    // is held.
    view->Show();
    EXPECT_FALSE(ads.DescribeBanner(view.get())->visible);
}

TEST_F(SimulatedAdsTest, LiveBannersAreTheViewsNeitherDestroyedNorDropped) {
    auto top = ads.CreateBannerView("unit/top", {320, 50}, AdPosition::Top);
    auto dropped = ads.CreateBannerView("unit/dropped", {320, 50}, AdPosition::Top);
    auto destroyed = ads.CreateBannerView("unit/destroyed", {320, 50}, AdPosition::Top);
    auto rect = ads.CreateBannerView("unit/rect", AdSize::MediumRectangle(), AdPosition::TopLeft);
    // The service must not keep views alive itself, or the dropped one would still be listed.
    dropped.reset();
    destroyed->Destroy();
    rect->Hide();
    rect->LoadAd({});
    Run(0.5);
    const auto live = ads.LiveBanners();
    // The survivors come in the order they were made. Neither loading nor visibility decides it:
    // the first was never loaded and the second is hidden.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].adUnitId, "unit/top");
    EXPECT_FALSE(live[0].loaded);
    EXPECT_EQ(live[1].adUnitId, "unit/rect");
    EXPECT_TRUE(live[1].loaded);
    EXPECT_FALSE(live[1].visible);
}

TEST_F(SimulatedAdsTest, AFailedBannerLoadIsReported) {
    ads.SetFillMode(SimulatedAds::FillMode::Never);
    auto view = ads.CreateBannerView("unit/b", {320, 50}, AdPosition::Top);
    std::string failure;
    view->OnBannerAdLoadFailed = [&](const AdError& e) { failure = e.ToString(); };
    view->LoadAd({});
    Run(0.5);
    EXPECT_EQ(failure, "Code: 3, Domain: sim.ads, Message: No fill.");
    EXPECT_FALSE(ads.DescribeBanner(view.get())->loaded);
}

TEST_F(SimulatedAdsTest, TheAdInspectorStaysOpenUntilClosed) {
    int closed = 0;
    // Adds 1 for a plain close and 100 for an error, so a total of 1 proves one call without an
    // error.
    ads.OpenAdInspector([&](const AdError* e) { closed += e ? 100 : 1; });
    Run(1.0);
    EXPECT_TRUE(ads.AdInspectorOpen());
    // The same call that closes full-screen ads also closes the inspector.
    EXPECT_EQ(ads.CloseShowing(), "");
    world.Tick(kFrame);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.AdInspectorOpen());
}

TEST_F(SimulatedAdsTest, NothingArrivesOnceTheServiceIsGone) {
    bool answered = false;
    {
        SimulatedAds network(Settings());
        network.LoadAppOpen("u", ScreenOrientation::Landscape, {},
                            [&](std::shared_ptr<AppOpenAd>, const AdError*) { answered = true; });
    }
    // Twice the latency, so the answer would have come by now had the network's destruction not
    // cancelled it.
    Run(1.0);
    EXPECT_FALSE(answered);
}

TEST_F(SimulatedAdsTest, TheAdaptiveBannerSpansTheScreen) {
    const AdSize size = ads.CurrentOrientationAnchoredAdaptiveBannerSize(AdSize::FullWidth);
    EXPECT_EQ(size.width, ads.Settings().screenWidth);
    EXPECT_GE(size.height, 50);
    EXPECT_LE(size.height, 90);
}

}  // namespace
}  // namespace rr
