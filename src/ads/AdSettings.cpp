/*
 * Turns the ad settings JSON into an AdSettings value, rejecting fields it does not know. Load
 * runs FromJson on the file; FromJson starts from the struct's defaults, reads the two identifier
 * sets through ReadIds and checks the consent device identifier before it is stored.
 */
#include "ads/AdSettings.hpp"

#include <algorithm>
#include <cctype>

#include "ads/SettingsFields.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/sdk/SimulatedAds.hpp"

namespace rr {
namespace {

constexpr std::initializer_list<const char*> kUnitFields = {"banner", "rectBanner", "interstitial", "rewarded",
                                                             "appOpen"};

// A null `fallback` makes every identifier required, as for the live set. With a fallback, a file
// whose test object gives only `banner` keeps the other four identifiers of the fallback.
AdSettings::UnitIds ReadIds(const JsonReader& r, const AdSettings::UnitIds* fallback) {
    SettingsFields::OnlyKnown(r, kUnitFields);
    auto id = [&](const char* key, const std::string* otherwise) {
        return otherwise ? r.String(key, *otherwise) : r.String(key);
    };
    AdSettings::UnitIds ids;
    ids.banner = id("banner", fallback ? &fallback->banner : nullptr);
    ids.rectBanner = id("rectBanner", fallback ? &fallback->rectBanner : nullptr);
    ids.interstitial = id("interstitial", fallback ? &fallback->interstitial : nullptr);
    ids.rewarded = id("rewarded", fallback ? &fallback->rewarded : nullptr);
    ids.appOpen = id("appOpen", fallback ? &fallback->appOpen : nullptr);
    return ids;
}

std::string HashedDeviceId(const JsonReader& r, const std::string& key) {
    const std::string id = r.String(key);
    // The unsigned char parameter matters: std::isxdigit is undefined for negative values, which a
    // plain char can hold. An empty string passes this test and is caught by the length check.
    const bool hex = std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isxdigit(c); });
    if (id.size() != 32 || !hex) r.Fail(key, "must be 32 hexadecimal digits, got " + JsonReader::Describe(id));
    return id;
}

}  // namespace

AdSettings::UnitIds AdSettings::DefaultTestIds() {
    // The order follows the fields of UnitIds; both banner formats share one identifier.
    return {SimulatedAds::kTestBannerId, SimulatedAds::kTestBannerId, SimulatedAds::kTestInterstitialId,
            SimulatedAds::kTestRewardedId, SimulatedAds::kTestAppOpenId};
}

AdSettings AdSettings::FromJson(const JsonReader& r) {
    SettingsFields::OnlyKnown(r, {"TestAds", "bannerPosition", "rectBannerPosition", "live", "test", "consent"});
    AdSettings s;
    s.TestAds = r.Bool("TestAds", s.TestAds);
    s.bannerPosition =
        r.Enum<BannerPos>("bannerPosition", {{"Top", BannerPos::Top}, {"Bottom", BannerPos::Bottom}}, s.bannerPosition);
    s.rectBannerPosition = r.Enum<RectBannerPos>(
        "rectBannerPosition", {{"TopLeft", RectBannerPos::TopLeft}, {"BottomLeft", RectBannerPos::BottomLeft}},
        s.rectBannerPosition);
    s.live = ReadIds(r.Object("live"), nullptr);
    // `s.test` serves as its own fallback: ReadIds fills a separate value, so the defaults are
    // still intact while they are read.
    if (r.Has("test")) s.test = ReadIds(r.Object("test"), &s.test);
    const JsonReader consent = r.Object("consent");
    SettingsFields::OnlyKnown(consent, {"testDeviceHashedId"});
    s.consentTestDeviceId = HashedDeviceId(consent, "testDeviceHashedId");
    return s;
}

AdSettings AdSettings::Load() { return Assets::LoadFile<AdSettings>(kFile); }

}  // namespace rr
