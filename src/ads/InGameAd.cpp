/*
 * Rotates house ads on a button. OnStart shows the last ad and starts the timer, OnFrame moves on
 * when the delay has passed, and ShowAd keeps picture and link together so that a tap opens the ad
 * on view. The list must be filled before OnStart for the first picture to appear.
 */
#include "ads/InGameAd.hpp"

#include "platform/core/Application.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace rr {

void InGameAd::UseSettings(const HouseAdSettings& settings) {
    ads = settings.ads;
    adChangeDelay = settings.adChangeDelay;
}

void InGameAd::OnCreated() { Operations::Bind("InGameAd.openInHouseAd", this, &InGameAd::openInHouseAd); }

void InGameAd::OnStart() {
    adBtn = GetComponent<Button>();
    startTime = Time::UnscaledNow();
    if (ads.empty()) {
        Log::Error("InGameAd on " + Obj().Path() + " has no house ads to show");
        return;
    }
    // The counter stays at 0, so with ads A, B and C the order is C, A, B, C.
    ShowAd(ads.back());
}

void InGameAd::ShowAd(const Ad& ad) {
    if (Image* image = GetComponent<Image>()) image->sprite = ad.adSprite;
    adURL = ad.adLink;
}

void InGameAd::OnFrame() {
    if (ads.empty()) return;
    const double now = Time::UnscaledNow();
    currentTime = now - startTime;
    if (currentTime < adChangeDelay) return;
    if (adCounter < 0 || adCounter >= static_cast<int>(ads.size())) adCounter = 0;  // the list was changed
    ShowAd(ads[adCounter]);
    currentTime = 0.0;
    ++adCounter;
    // Restarted from this frame rather than from the due time, so a late frame never shortens the
    // next ad's turn.
    startTime = now;
    if (adCounter == static_cast<int>(ads.size())) adCounter = 0;
}

void InGameAd::openInHouseAd() {
    if (adURL.empty()) {
        Log::Error("InGameAd on " + Obj().Path() + " has no address to open");
        return;
    }
    Application::OpenUrl(adURL);
}

}  // namespace rr
