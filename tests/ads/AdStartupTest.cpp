/*
 * Drives three start-up components of the ads layer against simulated services: one hands ad
 * identifiers and partner privacy switches on, one runs the consent form, one checks the app
 * platform. A test adds the component to a scene, moves time on with world.Tick or Run, since the
 * work happens in frames and after simulated delays, and then reads the outcome from the
 * simulator, the AdsManager or the log. The consent and platform simulators are installed before
 * their component is made, so that its first call already reaches them.
 */
#include "ads/AppPlatformInit.hpp"
#include "ads/GDPRScript.hpp"
#include "ads/InitializeAdsManager.hpp"

#include "AdsTestSupport.hpp"
#include "platform/core/MainThreadQueue.hpp"
#include "platform/sdk/SimulatedAppPlatform.hpp"
#include "platform/sdk/SimulatedConsent.hpp"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::Logged;

// Builds the component with a fixed set of live identifiers; the flag given to Make decides
// whether these or the test set should reach the manager.
class InitializeAdsManagerTest : public test::AdsFixture {
protected:
    // The fields can be filled in after AddComponent because the component acts on them in its
    // first frame. They must be set before the first tick. The empty interstitial identifier is
    // the case that the live test follows through to the network.
    InitializeAdsManager& Make(bool testAds) {
        auto& init = scene->CreateObject("InitializeAdsManager").AddComponent<InitializeAdsManager>();
        init.myBannerPosition = BannerPos::Bottom;
        init.myRectBannerPosition = RectBannerPos::BottomLeft;
        init.myAdmobBannerID = "live/banner";
        init.myAdmobRectBannerID = "live/rect";
        init.myAdmobIntersID = "";
        init.myAdmobRewardedID = "live/rewarded";
        init.myAppOpenID = "live/app-open";
        init.TestAds = testAds;
        return init;
    }
};

// With TestAds on, none of the live strings may appear in the manager. Both banner identifiers
// become kTestBannerId, while the positions are not part of the switch and pass through as Make
// set them.
TEST_F(InitializeAdsManagerTest, TheTestSetUsesTheBannerTestIdentifierForBothBanners) {
    Make(true);
    EXPECT_EQ(AdsManager::instance, nullptr);  // nothing before the first frame
    world.Tick(test::kFrame);
    AdsManager& ads = Ads();
    EXPECT_EQ(ads.AdmobBannerID, SimulatedAds::kTestBannerId);
    EXPECT_EQ(ads.RectBannerID, SimulatedAds::kTestBannerId);
    EXPECT_EQ(ads.AdmobIntersID, SimulatedAds::kTestInterstitialId);
    EXPECT_EQ(ads.myAdmobRewardedID, SimulatedAds::kTestRewardedId);
    EXPECT_EQ(ads.appOpenID, SimulatedAds::kTestAppOpenId);
    EXPECT_EQ(ads.BannerPosition, BannerPos::Bottom);
    EXPECT_EQ(ads.RectBannerPosition, RectBannerPos::BottomLeft);
    EXPECT_TRUE(AdsManager::isInitialized());
}

TEST_F(InitializeAdsManagerTest, LiveIdentifiersPassOnUnchangedEmptyOnesIncluded) {
    Make(false);
    // First requests are staggered: the banner goes out after 1 s, the interstitial after 4 s, the
    // rewarded ad after 6 s. Running 4.6 s gets past the interstitial request but stops short of
    // the rewarded one.
    Run(4.6);
    AdsManager& ads = Ads();
    EXPECT_EQ(ads.AdmobBannerID, "live/banner");
    EXPECT_EQ(ads.RectBannerID, "live/rect");
    EXPECT_EQ(ads.AdmobIntersID, "");
    EXPECT_EQ(ads.myAdmobRewardedID, "live/rewarded");
    EXPECT_EQ(ads.appOpenID, "live/app-open");
    std::vector<std::string> interstitials;
    for (const auto& load : network->Loads())
        if (load.format == AdFormat::Interstitial) interstitials.push_back(load.adUnitId);
    // One request with an empty identifier: the manager does not skip a format because its
    // identifier is empty.
    EXPECT_EQ(interstitials, std::vector<std::string>{""});
    EXPECT_EQ(network->DescribeBanner(ads.bannerView1.get())->adUnitId, "live/banner");
}

// The expected values are fixed ones. The test gives no consent answer, yet after one frame both
// partners read as opted in, and PartnerA has doNotSell set as well.
TEST_F(InitializeAdsManagerTest, ThePartnersPrivacySwitchesAreSet) {
    Make(false);
    world.Tick(test::kFrame);
    EXPECT_TRUE(network->PartnerA().hasUserConsent);
    EXPECT_TRUE(network->PartnerA().doNotSell);
    EXPECT_FALSE(network->PartnerA().ageRestrictedUser);
    EXPECT_EQ(network->PartnerB().consent, PartnerConsent::OptedIn);
    EXPECT_EQ(network->PartnerB().consentMessageVersion, "1.0.0");
    EXPECT_EQ(network->PartnerB().ccpa, PartnerConsent::OptedIn);
}

// ---- consent -------------------------------------------------------------------------------

class GDPRScriptTest : public test::AdsFixture {
protected:
    // A test that needs other options installs its own service over this one, which works as long
    // as it does so before calling Make.
    void SetUp() override {
        AdsFixture::SetUp();
        consent = std::make_shared<SimulatedConsent>(Options(true));
        ConsentSdk::Install(consent);
    }
    // The latency keeps answers from arriving at once; the 1 s runs below leave room for an update
    // and a form load in a row. testDevice decides the status: true makes consent required, false
    // leads to NotRequired.
    static SimulatedConsent::Options Options(bool testDevice) {
        SimulatedConsent::Options options;
        options.latency = 0.2;
        options.testDevice = testDevice;
        return options;
    }
    GDPRScript& Make() {
        auto& script = scene->CreateObject("GDPRScript").AddComponent<GDPRScript>();
        script.testDeviceHashedId = "00112233445566778899AABBCCDDEEFF";
        return script;
    }
    // Shared with ConsentSdk, so a test steers and inspects the same service that the script talks
    // to.
    std::shared_ptr<SimulatedConsent> consent;
};

// After each closing the script loads another form, but shows it only while consent is still
// required. Loaded and shown counts go from 1 and 1, to 2 and 2 after the dismissal, to 3 and 2
// after the answer.
TEST_F(GDPRScriptTest, TheFormShowsWhileConsentIsRequiredAndNotOnceGiven) {
    GDPRScript& script = Make();
    Run(1.0);
    EXPECT_EQ(consent->LastParameters().debugSettings.geography, DebugGeography::Eea);
    EXPECT_EQ(consent->LastParameters().debugSettings.testDeviceHashedIds,
              std::vector<std::string>{"00112233445566778899AABBCCDDEEFF"});
    EXPECT_FALSE(consent->LastParameters().tagForUnderAgeOfConsent);
    EXPECT_TRUE(consent->FormShowing());
    EXPECT_NE(script._consentForm, nullptr);

    ASSERT_EQ(consent->DismissForm(), "");  // no answer: still required, shown again
    Run(1.0);
    EXPECT_EQ(consent->FormsShown(), 2);
    ASSERT_EQ(consent->AnswerForm(true), "");
    Run(1.0);
    EXPECT_EQ(consent->FormsLoaded(), 3);  // a fresh form is loaded...
    EXPECT_EQ(consent->FormsShown(), 2);   // ...and not shown
    EXPECT_FALSE(consent->FormShowing());
}

// A form being available and consent being required are separate inputs. With the first true and
// the second false, the flow gets as far as one load and stops before the show.
TEST_F(GDPRScriptTest, WithConsentNotRequiredAnAvailableFormIsLoadedButNeverShown) {
    consent = std::make_shared<SimulatedConsent>(Options(false));
    ConsentSdk::Install(consent);
    consent->SetFormAvailable(true);
    Make();
    Run(1.0);
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::NotRequired);
    EXPECT_EQ(consent->FormsLoaded(), 1);
    EXPECT_EQ(consent->FormsShown(), 0);
}

// inject points to the simulator's setter that makes one step fail, so a single test body covers
// all three steps. formsLoaded is the number of forms loaded by the time the flow stops.
struct ConsentErrorCase {
    const char* name;
    void (SimulatedConsent::*inject)(std::optional<FormError>);
    int formsLoaded;
};

// googletest finds this overload by its name and prints the case name instead of raw bytes.
void PrintTo(const ConsentErrorCase& c, std::ostream* out) { *out << c.name; }

class ConsentErrorTest : public GDPRScriptTest, public ::testing::WithParamInterface<ConsentErrorCase> {};

// The text must be logged exactly once within 2 s; a flow that started over after the error would
// log it again.
TEST_P(ConsentErrorTest, AnErrorEndsTheFlowWithItsText) {
    ((*consent).*GetParam().inject)(FormError{7, "consent service says no"});
    Make();
    Run(2.0);
    EXPECT_EQ(Logged("consent service says no", LogLevel::Error), 1);
    EXPECT_EQ(consent->FormsLoaded(), GetParam().formsLoaded);
    EXPECT_FALSE(consent->FormShowing());
}

// A failed update or load leaves no form loaded, while a show can fail only after a load, hence
// the 1. The lambda makes each name part of the test's name, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ConsentErrorTest,
                         ::testing::Values(ConsentErrorCase{"Update", &SimulatedConsent::SetUpdateError, 0},
                                           ConsentErrorCase{"Load", &SimulatedConsent::SetLoadError, 0},
                                           ConsentErrorCase{"Show", &SimulatedConsent::SetShowError, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Consent is given first, so that the Unknown status at the end comes from the reset and not from
// a service that never had an answer.
TEST_F(GDPRScriptTest, TheResetOperationClearsTheStoredConsent) {
    Make();
    Run(1.0);
    consent->AnswerForm(true);
    Run(1.0);
    EXPECT_EQ(Operations::Call("GDPRScript.resetGDPRConsentMessage").message(), "");
    EXPECT_EQ(consent->ResetCalls(), 1);
    EXPECT_EQ(consent->GetConsentStatus(), ConsentStatus::Unknown);
}

// ---- app platform --------------------------------------------------------------------------

using AppPlatformInitTest = test::AdsFixture;

TEST_F(AppPlatformInitTest, TheDefaultAppIsSetUpOrTheStatusLogged) {
    // Each pass clears the log and installs its own platform, so the error count and
    // DefaultAppMade belong to that pass alone.
    for (DependencyStatus result : {DependencyStatus::Available, DependencyStatus::UnavailableUpdateRequired}) {
        Log::Clear();
        auto platform = std::make_shared<SimulatedAppPlatform>(
            SimulatedAppPlatform::Options{.result = result, .latency = 0.01});
        AppPlatform::Install(platform);
        SceneObject& object = scene->CreateObject("AppPlatformInit");
        object.AddComponent<AppPlatformInit>();
        world.Tick(test::kFrame);
        world.Destroy(object);  // the answer must not need the component
        world.Tick(test::kFrame);
        // Ticks alone do not guarantee that the check has finished. Without this wait the next
        // tick could run before the error line is there to be delivered.
        platform->WaitForChecks();
        world.Tick(test::kFrame);  // the error line reaches the log on the main thread
        const bool available = result == DependencyStatus::Available;
        EXPECT_EQ(platform->DefaultAppMade(), available);
        EXPECT_EQ(Logged("Could not resolve all app platform dependencies: UnavailableUpdateRequired",
                         LogLevel::Error),
                  available ? 0 : 1);
    }
}

}  // namespace
}  // namespace rr
