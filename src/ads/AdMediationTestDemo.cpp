/*
 * Turns presses on the ad test screen into calls on the shared AdsManager. OnCreated binds the
 * handlers to operation names, OnStart disables the buttons, and OnFrame counts time until it
 * enables them for good. The two banner handlers keep their own shown flags, while the others
 * simply pass the request on.
 */
#include "ads/AdMediationTestDemo.hpp"

#include "ads/AdsManager.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Operations.hpp"
#include "platform/ui/Button.hpp"

namespace rr {

void AdMediationTestDemo::OnCreated() {
    Operations::Bind("AdMediationTestDemo.showBannerAd", this, &AdMediationTestDemo::showBannerAd);
    Operations::Bind("AdMediationTestDemo.showRectAd", this, &AdMediationTestDemo::showRectAd);
    Operations::Bind("AdMediationTestDemo.showOpenAppAd", this, &AdMediationTestDemo::showOpenAppAd);
    Operations::Bind("AdMediationTestDemo.showInters", this, &AdMediationTestDemo::showInters);
    Operations::Bind("AdMediationTestDemo.showRewarded", this, &AdMediationTestDemo::showRewarded);
    Operations::Bind("AdMediationTestDemo.showAdInspector", this, &AdMediationTestDemo::showAdInspector);
}

void AdMediationTestDemo::SetButtonsInteractable(bool on) {
    // Buttons left unset are skipped, so a screen may have just some of them.
    for (Button* button : {testSuiteBtn, bannerBtn, rectBtn, intersBtn, rewardedBtn, resetGDPRBtn, appOpenAdBtn})
        if (button) button->interactable = on;
}

void AdMediationTestDemo::OnStart() { SetButtonsInteractable(false); }

void AdMediationTestDemo::OnFrame() {
    // Once unlocked, the buttons are left alone, so later changes to `interactable` are not
    // overwritten each frame.
    if (adActive) return;
    currentTime += Time::UnscaledDeltaTime();
    if (currentTime < kUnlockSeconds) return;
    SetButtonsInteractable(true);
    adActive = true;
}

void AdMediationTestDemo::showBannerAd() {
    // The flag records what was last asked for, not whether an ad is really on display. It flips
    // even if no banner appears.
    const bool wasShown = showBanner;
    showBanner = !showBanner;
    if (wasShown)
        AdsManager::Instance().HideBanner();
    else
        AdsManager::Instance().ShowBanner();
}

void AdMediationTestDemo::showRectAd() {
    const bool wasShown = showRect;
    showRect = !showRect;
    if (wasShown)
        AdsManager::Instance().HideAdmobBannerRectangle();
    else
        AdsManager::Instance().ShowBannerRectangle();
}

void AdMediationTestDemo::showOpenAppAd() { AdsManager::Instance().ShowAppOpenAd(); }
void AdMediationTestDemo::showInters() { AdsManager::Instance().ShowAdmobInterstitial(); }
void AdMediationTestDemo::showRewarded() { AdsManager::Instance().ShowAdmobRewarded(RewardTypes::TestScreen); }
void AdMediationTestDemo::showAdInspector() { AdsManager::Instance().OpenAdInspector(); }

}  // namespace rr
