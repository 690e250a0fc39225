/*
 * Reports the ads' condition as JSON and steers the simulated ads service by text commands. State
 * reads the ad manager's current ads and asks the running SDK object about each, treating a
 * missing manager, SDK or world as a normal case. Command maps a word to one of the four actions,
 * which reach the service through Simulated and return an error text when it is another kind.
 */
#include "ads/AdsScenario.hpp"

#include <cmath>

#include "ads/AdServices.hpp"
#include "ads/AdsManager.hpp"
#include "platform/sdk/AdsSdk.hpp"
#include "platform/core/World.hpp"
#include "platform/sdk/SimulatedAds.hpp"

namespace rr {
namespace {

// The cast gives null when the service is of another kind, so each caller must test the result.
SimulatedAds* Simulated() { return dynamic_cast<SimulatedAds*>(&AdServices::Ads()); }

constexpr const char* kNotSimulated = "the ads service of this build is not the simulated one";

// Rounds to two decimals as a double, so 33.3333 is written as 33.33 without the tail a float
// would carry into the JSON.
double Hundredths(float value) { return std::round(double(value) * 100.0) / 100.0; }

// Without a simulated SDK, or when it does not know the view, a non-null view counts as existing
// but not as shown.
nlohmann::ordered_json Banner(const SimulatedAds* sdk, const std::shared_ptr<BannerView>& view) {
    bool exists = view != nullptr;
    std::optional<SimulatedAds::BannerState> state;
    if (view && sdk) {
        state = sdk->DescribeBanner(view.get());
        // The manager may still hold a view that has been destroyed; the SDK's record then
        // overrides the pointer test.
        if (state) exists = !state->destroyed;
    }
    const bool shown = state && state->Shown();
    nlohmann::ordered_json entry = {{"exists", exists}, {"shown", shown}};
    if (shown) {
        // In the layout's reference units (origin bottom-left), so the two compare directly.
        const Rect r = sdk->BannerScreenRect(*state, AdsScenario::kReferenceScreen);
        // The screen rect counts y from the top, so the bottom edge is flipped: a banner 100 high
        // at y 0 reports 720 - 0 - 100 = 620.
        entry["rect"] = {Hundredths(r.x), Hundredths(AdsScenario::kReferenceScreen.y - r.y - r.h), Hundredths(r.w),
                         Hundredths(r.h)};
    }
    return entry;
}

template <class Ad>
nlohmann::ordered_json FullScreen(const SimulatedAds* sdk, const std::shared_ptr<Ad>& ad, AdFormat format) {
    const bool loaded = ad && ad->CanShowAd();
    // Compared by format, not by ad object, so this can be true while `ad` is null or no longer
    // loaded.
    const bool showing = sdk && sdk->ShowingFormat() == format;
    return {{"loaded", loaded}, {"showing", showing}};
}

}  // namespace

nlohmann::ordered_json AdsScenario::State() {
    const SimulatedAds* sdk = dynamic_cast<const SimulatedAds*>(AdsSdk::Current());
    const AdsManager* ads = AdsManager::instance;
    // A named empty pointer lets both arms of the conditional be lvalues, so Banner gets a
    // reference without a copy.
    static const std::shared_ptr<BannerView> noView;
    nlohmann::ordered_json state;
    state["banner"] = Banner(sdk, ads ? ads->bannerView1 : noView);
    state["rectangle"] = Banner(sdk, ads ? ads->rectBannerView : noView);
    state["interstitial"] =
        FullScreen(sdk, ads ? ads->interstitial : std::shared_ptr<InterstitialAd>(), AdFormat::Interstitial);
    state["rewarded"] = FullScreen(sdk, ads ? ads->rewardedAd : std::shared_ptr<RewardedAd>(), AdFormat::Rewarded);
    state["appOpen"] = FullScreen(sdk, ads ? ads->appOpenAd : std::shared_ptr<AppOpenAd>(), AdFormat::AppOpen);
    // With no manager this reads true, unlike the other flags.
    state["canShowAppOpenAd"] = ads ? ads->CanShowAppOpenAd : true;
    state["rewardType"] = ads ? ads->rewardType : RewardTypes::None;
    const World* world = World::Current();
    state["holdingGame"] = world && world->GetClock().Held();
    return state;
}

std::string AdsScenario::Fill() {
    SimulatedAds* sdk = Simulated();
    if (!sdk) return kNotSimulated;
    sdk->SetFillMode(SimulatedAds::FillMode::Always);
    return {};
}

std::string AdsScenario::NoFill() {
    SimulatedAds* sdk = Simulated();
    if (!sdk) return kNotSimulated;
    sdk->SetFillMode(SimulatedAds::FillMode::Never);
    return {};
}

std::string AdsScenario::Earn() {
    SimulatedAds* sdk = Simulated();
    return sdk ? sdk->EarnShowing() : kNotSimulated;
}

std::string AdsScenario::Close() {
    SimulatedAds* sdk = Simulated();
    return sdk ? sdk->CloseShowing() : kNotSimulated;
}

std::string AdsScenario::Command(const std::string& what) {
    if (what == "fill") return Fill();
    if (what == "nofill") return NoFill();
    if (what == "earn") return Earn();
    if (what == "close") return Close();
    return "ads takes fill, nofill, earn or close, got \"" + what + "\"";
}

}  // namespace rr
