/*
 * Hands the build's ad settings to the shared ad manager and starts the ads. The constructor fills
 * in default test identifiers, UseSettings may replace every field, and OnStart copies one set,
 * test or live, into the manager. UseSettings therefore has to run before OnStart; later changes
 * to these fields do not reach the manager.
 */
#include "ads/InitializeAdsManager.hpp"

#include "ads/AdServices.hpp"
#include "ads/AdSettings.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/AdsSdk.hpp"

#include <exception>

namespace rr {

// The live identifiers stay empty until they are set.
InitializeAdsManager::InitializeAdsManager() {
    const AdSettings::UnitIds test = AdSettings::DefaultTestIds();
    testAdmobBannerID1 = test.banner;
    // The second banner identifier is the rectangle's; OnStart passes it on as RectBannerID.
    testAdmobBannerID2 = test.rectBanner;
    testAdmobIntersID = test.interstitial;
    testAdmobRewardedID = test.rewarded;
    testAppOpenAd = test.appOpen;
}

void InitializeAdsManager::UseSettings(const AdSettings& settings) {
    myBannerPosition = settings.bannerPosition;
    myRectBannerPosition = settings.rectBannerPosition;
    myAdmobBannerID = settings.live.banner;
    myAdmobRectBannerID = settings.live.rectBanner;
    myAdmobIntersID = settings.live.interstitial;
    myAdmobRewardedID = settings.live.rewarded;
    myAppOpenID = settings.live.appOpen;
    testAdmobBannerID1 = settings.test.banner;
    testAdmobBannerID2 = settings.test.rectBanner;
    testAdmobIntersID = settings.test.interstitial;
    testAdmobRewardedID = settings.test.rewarded;
    testAppOpenAd = settings.test.appOpen;
    TestAds = settings.TestAds;
}

void InitializeAdsManager::OnStart() {
    AdsManager& ads = AdsManager::Instance();
    ads.BannerPosition = myBannerPosition;
    ads.RectBannerPosition = myRectBannerPosition;
    // The two branches must set the same five manager fields, or one kind of ad would keep an old
    // identifier in one of the modes.
    if (TestAds) {
        ads.AdmobBannerID = testAdmobBannerID1;
        ads.RectBannerID = testAdmobBannerID2;
        ads.AdmobIntersID = testAdmobIntersID;
        ads.myAdmobRewardedID = testAdmobRewardedID;
        ads.appOpenID = testAppOpenAd;
    } else {
        ads.AdmobBannerID = myAdmobBannerID;
        ads.RectBannerID = myAdmobRectBannerID;
        ads.AdmobIntersID = myAdmobIntersID;
        ads.myAdmobRewardedID = myAdmobRewardedID;
        ads.appOpenID = myAppOpenID;
    }
    // A failure here is only logged and the ads still start. Partner A comes first, so an
    // exception from its call also skips partner B.
    try {
        AdsSdk& sdk = AdServices::Ads();
        sdk.SetPartnerAPrivacy({.hasUserConsent = true, .doNotSell = true, .ageRestrictedUser = false});
        sdk.SetPartnerBPrivacy({.consent = PartnerConsent::OptedIn, .consentMessageVersion = "1.0.0",
                                .ccpa = PartnerConsent::OptedIn});
    } catch (const std::exception& e) {
        Log::Exception(std::string("InitializeAdsManager: ") + e.what());
    }
    // Comes last so that positions, identifiers and privacy switches are in place before the ads
    // start.
    ads.InitializeAds();
}

}  // namespace rr
