/*
 * Checks the readers of the ad settings, store pages, house ads and ad network settings from two
 * sides. The plain tests load good data, partly from the build's own files, and look at values and
 * defaults. The parameterised suite sends a table of faulty JSON through a single test body, where
 * each row brings its reader and the exact error text it expects.
 */
#include "ads/AdSettings.hpp"
#include "ads/HouseAdSettings.hpp"
#include "ads/PageAddresses.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/Application.hpp"
#include "platform/sdk/AdNetworkSettings.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace rr {
namespace {

// Loads the real settings files instead of JSON written in the test, so a slip made while editing
// one of them shows up here.
TEST(AdSettingsTest, TheBuildsSettingsFilesAreUsable) {
    const AdSettings ads = AdSettings::Load();
    EXPECT_FALSE(ads.live.banner.empty());
    EXPECT_EQ(ads.test.banner, ads.test.rectBanner);
    EXPECT_EQ(ads.consentTestDeviceId.size(), 32u);
    const PageAddresses pages = PageAddresses::Load();
    EXPECT_FALSE(pages.privacyPolicy.empty());
    EXPECT_FALSE(pages.storePage.empty());
    EXPECT_FALSE(pages.developerPage.empty());
    const HouseAdSettings house = HouseAdSettings::Load();
    EXPECT_GE(house.ads.size(), 1u);
    const AdNetworkSettings network = AdNetworkSettings::Load();
    EXPECT_GE(network.fillRate, 0.0f);
    EXPECT_LE(network.fillRate, 1.0f);
}

// A desktop has no store app to open market:// links: it opens the same pages on the web,
// while a phone (and the headless face standing in for one) opens the store links.
TEST(AdSettingsTest, ADesktopOpensTheStorePagesOnTheWeb) {
    const PageAddresses pages = PageAddresses::Load();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // These are ASSERTs because the loop below proves something only if the store and web
    // addresses really differ.
    ASSERT_EQ(pages.storePage.rfind("market://", 0), 0u);
    ASSERT_EQ(pages.storeWebPage.rfind("https://", 0), 0u);
    ASSERT_EQ(pages.developerWebPage.rfind("https://", 0), 0u);
    for (const bool desktop : {false, true}) {
        Application::SetOnDesktop(desktop);
        // EXPECT lets the loop go on after a mismatch, so the reset below is still reached; the
        // streamed flag tells which round failed.
        EXPECT_EQ(pages.StoreAddress(), desktop ? pages.storeWebPage : pages.storePage) << desktop;
        EXPECT_EQ(pages.DeveloperAddress(), desktop ? pages.developerWebPage : pages.developerPage) << desktop;
    }
    // The desktop flag is shared by the whole process, so it is put back for the tests that run
    // after this one.
    Application::SetOnDesktop(false);
    // A store page that is on the web already needs no twin.
    const auto json = nlohmann::json::parse(R"({"privacyPolicy": "https://p", "storePage": "https://s", "developerPage": "https://d"})");
    const PageAddresses web = PageAddresses::FromJson(JsonReader(json, PageAddresses::kFile));
    EXPECT_EQ(web.storeWebPage, "https://s");
    EXPECT_EQ(web.developerWebPage, "https://d");
}

TEST(AdSettingsTest, AbsentTestIdentifiersAreThePublishedOnesAndEmptyLiveOnesStay) {
    // An empty value and an absent one are kept apart here: live.banner is present but empty,
    // while the test block names only its interstitial. The device id mixes small and capital
    // hexadecimal digits, and both must be accepted.
    const auto json = nlohmann::json::parse(R"({
        "live": {"banner": "", "rectBanner": "r", "interstitial": "i", "rewarded": "w", "appOpen": "a"},
        "test": {"interstitial": "my-test/i"},
        "consent": {"testDeviceHashedId": "0123456789abcdef0123456789ABCDEF"}})");
    const AdSettings s = AdSettings::FromJson(JsonReader(json, AdSettings::kFile));
    EXPECT_EQ(s.live.banner, "");
    EXPECT_EQ(s.test.interstitial, "my-test/i");
    // Neither banner id is in the test block, and both are expected to become the same default,
    // the one for the plain banner.
    EXPECT_EQ(s.test.banner, AdSettings::DefaultTestIds().banner);
    EXPECT_EQ(s.test.rectBanner, AdSettings::DefaultTestIds().banner);
    // None of these three fields is in the JSON above, so the checks from here on pin the
    // defaults.
    EXPECT_FALSE(s.TestAds);
    EXPECT_EQ(s.bannerPosition, BannerPos::Top);
    EXPECT_EQ(s.rectBannerPosition, RectBannerPos::BottomLeft);
}

// One row of the table. The pointers own nothing, so the text behind them must live until the
// tests have run: string literals or the constants below.
struct BadFile {
    const char* name;
    std::function<void(const JsonReader&)> read;
    const char* json;
    const char* error;
};

class BadSettingsTest : public ::testing::TestWithParam<BadFile> {};

// GoogleTest finds this through the argument's namespace, so it must stay beside BadFile. Failures
// then show the row's name instead of its raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

TEST_P(BadSettingsTest, NamesTheFileTheFieldAndTheProblem) {
    // Parsed outside the try block: each row must be valid JSON with faulty content, and a syntax
    // error in the table should not pass for the expected error.
    const auto json = nlohmann::json::parse(GetParam().json);
    try {
        GetParam().read(JsonReader(json, "settings/x.json"));
        // Reached only if the reader accepted the faulty data. An exception of another type is not
        // caught below and fails the test as well.
        FAIL() << "no error for " << GetParam().json;
    } catch (const AssetError& e) {
        // Compares the whole message, with the file name given to the reader above, so rewording
        // an error means changing its row too.
        EXPECT_EQ(std::string(e.what()), GetParam().error);
    }
}

// A complete set of live ids, so that a row built on it fails for its own fault and not for a
// missing id.
const char* kIds = R"("live": {"banner": "b", "rectBanner": "r", "interstitial": "i", "rewarded": "w", "appOpen": "a"})";

// Puts the ids and the given fields into one object. The comma is always written, so `rest` must
// hold at least one field.
std::string WithIds(const std::string& rest) { return std::string("{") + kIds + "," + rest + "}"; }

// These give the four readers one signature for the table. The result is dropped, since only the
// error counts.
const auto kAds = [](const JsonReader& r) { AdSettings::FromJson(r); };
const auto kPages = [](const JsonReader& r) { PageAddresses::FromJson(r); };
const auto kHouse = [](const JsonReader& r) { HouseAdSettings::FromJson(r); };
const auto kNetwork = [](const JsonReader& r) { AdNetworkSettings::FromJson(r); };

// Named constants, because the table keeps just their c_str(); a temporary string would be gone
// before the test ran.
const std::string kShortDevice = WithIds(R"("consent": {"testDeviceHashedId": "ABC"})");
const std::string kBadPosition =
    WithIds(R"("bannerPosition": "Left", "consent": {"testDeviceHashedId": "0123456789abcdef0123456789ABCDEF"})");

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingsTest,
    ::testing::Values(
        BadFile{"MissingLiveId", kAds,
                R"({"live": {"banner": "b"}, "consent": {"testDeviceHashedId": "0123456789abcdef0123456789ABCDEF"}})",
                "settings/x.json: live.rectBanner: missing"},
        BadFile{"ShortDeviceId", kAds, kShortDevice.c_str(),
                "settings/x.json: consent.testDeviceHashedId: must be 32 hexadecimal digits, got \"ABC\""},
        BadFile{"UnknownPosition", kAds, kBadPosition.c_str(),
                "settings/x.json: bannerPosition: unknown value \"Left\" (expected one of: Top, Bottom)"},
        BadFile{"MisspeltField", kPages, R"({"privacyPolicy": "https://a.example/p", "storePage": "market://x",
                                          "developerPage": "https://a.example/d", "storPage": "x"})",
                "settings/x.json: storPage: is not a known field"},
        BadFile{"AddressWithoutScheme", kPages,
                R"({"privacyPolicy": "file:///etc/passwd", "storePage": "market://x", "developerPage": "https://d"})",
                "settings/x.json: privacyPolicy: must start with https://, http:// or market://, got "
                "\"file:///etc/passwd\""},
        BadFile{"AddressWithASpace", kPages,
                R"({"privacyPolicy": "https://a b", "storePage": "market://x", "developerPage": "https://d"})",
                "settings/x.json: privacyPolicy: is not a usable address: \"https://a b\""},
        BadFile{"StoreLinkWithoutItsWebPage", kPages,
                R"({"privacyPolicy": "https://p", "storePage": "market://x", "developerPage": "https://d"})",
                "settings/x.json: storeWebPage: missing (a desktop cannot open market://x)"},
        BadFile{"WebPageThatIsAStoreLink", kPages,
                R"({"privacyPolicy": "https://p", "storePage": "https://s", "developerPage": "market://d",
                    "developerWebPage": "market://d"})",
                "settings/x.json: developerWebPage: must be a web address (https:// or http://), got \"market://d\""},
        BadFile{"NoHouseAds", kHouse, R"({"ads": []})", "settings/x.json: ads: must hold at least one house ad"},
        BadFile{"HouseAdNotAnObject", kHouse, R"({"ads": ["x"]})", "settings/x.json: ads[0]: expected an object, got \"x\""},
        BadFile{"FillRateAboveOne", kNetwork, R"({"fillRate": 1.5})",
                "settings/x.json: fillRate: must be between 0 and 1, got 1.5"},
        BadFile{"LatencyAsText", kNetwork, R"({"latency": "fast"})",
                "settings/x.json: latency: expected a number, got \"fast\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
