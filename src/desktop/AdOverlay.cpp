/*
 * Paints the simulated ad network's banners, full-screen ads and inspector, and the consent form,
 * and turns presses on them into calls on the simulated SDKs. Each Draw starts afresh from the
 * SDKs' state: every part paints itself and records its pressable rectangles in controls_, bottom
 * layer first. Press searches that list from the top, so it answers for the picture drawn last,
 * and modal_ makes it swallow presses that meet no control. MenuKey answers the form or closes an
 * ad from keys, reading the SDKs' state instead of the rectangles. Both end in Run, which makes
 * the call and logs any error.
 */
#include "desktop/AdOverlay.hpp"

#include <algorithm>
#include <cmath>
#include <imgui.h>

#include "desktop/UiPainter.hpp"
#include "platform/core/Log.hpp"
#include "platform/sdk/AdTypes.hpp"
#include "platform/sdk/SimulatedAds.hpp"
#include "platform/sdk/SimulatedConsent.hpp"

namespace rr {
namespace {

// The cast gives null when there is no current SDK or it is not the simulated one, so callers test
// the result and skip their part.
SimulatedAds* Ads() { return dynamic_cast<SimulatedAds*>(AdsSdk::Current()); }
SimulatedConsent* Consent() { return dynamic_cast<SimulatedConsent*>(ConsentSdk::Current()); }

ImVec2 Min(const Rect& r) { return ImVec2(r.x, r.y); }
ImVec2 Max(const Rect& r) { return ImVec2(r.x + r.w, r.y + r.h); }

const char* Title(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "SPONSORED";
    case AdFormat::Rewarded: return "REWARDED VIDEO";
    case AdFormat::AppOpen: return "WELCOME BACK";
    // Listing the banner instead of adding a default lets the compiler warn when a new format has
    // no title.
    case AdFormat::Banner: break;
    }
    return "AD";
}

}  // namespace

void AdOverlay::Draw(ImDrawList& list, const UiPainter& painter, glm::vec2 screen) {
    controls_.clear();
    modal_ = false;
    // The order is the layering: a later part covers an earlier one, and its controls are found
    // first by Press.
    DrawBanners(list, painter, screen);
    DrawFullScreen(list, painter, screen);
    DrawConsent(list, painter, screen);
}

// Paints and records the same rectangle, so the button takes presses exactly where it is seen.
// Corners and text follow its height: 80 pixels high gives a radius of 20 and text of 36.
void AdOverlay::Button(ImDrawList& list, const UiPainter& painter, const Rect& rect, const std::string& label,
                       Action action, unsigned color) {
    list.AddRectFilled(Min(rect), Max(rect), color, rect.h * 0.25f);
    const float pixels = rect.h * 0.45f;
    UiPainter::DrawLabel(list, painter.FontFor(pixels), label, pixels, 4, glm::vec4(1.0f), rect);
    controls_.push_back({rect, action});
}

void AdOverlay::DrawBanners(ImDrawList& list, const UiPainter& painter, glm::vec2 screen) {
    SimulatedAds* sdk = Ads();
    if (!sdk) return;
    // Banner sizes are density-independent pixels of the device the network pretends to be.
    const float dp = screen.x / float(std::max(1, sdk->Settings().screenWidth));
    for (const SimulatedAds::BannerState& banner : sdk->LiveBanners()) {
        if (!banner.Shown()) continue;
        const Rect rect = sdk->BannerScreenRect(banner, screen);
        list.AddRectFilledMultiColor(Min(rect), Max(rect), IM_COL32(250, 250, 250, 255), IM_COL32(250, 250, 250, 255),
                                     IM_COL32(215, 225, 235, 255), IM_COL32(215, 225, 235, 255));
        list.AddRect(Min(rect), Max(rect), IM_COL32(60, 120, 200, 255), 0.0f, 0, std::max(1.0f, dp));
        // The badge takes 30 percent of the banner's height but at most 14 dp. In a 1280-pixel
        // window for a device 640 wide, dp is 2, so a banner 100 pixels high gets min(30, 28) =
        // 28.
        const float badge = std::min(rect.h * 0.3f, 14.0f * dp);
        list.AddRectFilled(Min(rect), ImVec2(rect.x + badge * 2.2f, rect.y + badge), IM_COL32(240, 190, 40, 255));
        UiPainter::DrawLabel(list, painter.FontFor(badge * 0.8f), "Ad", badge * 0.8f, 4, glm::vec4(0, 0, 0, 1),
                             Rect{rect.x, rect.y, badge * 2.2f, badge});
        const float pixels = std::min(rect.h * 0.36f, 20.0f * dp), small = pixels * 0.55f;
        // An ad unit id can be wider than the banner; the clip cuts it at the edge, and the pop
        // below must match so that later drawing is not cut too.
        list.PushClipRect(Min(rect), Max(rect), true);
        UiPainter::DrawLabel(list, painter.FontFor(pixels), "Test Ad", pixels, 4, glm::vec4(0.15f, 0.2f, 0.3f, 1.0f),
                             Rect{rect.x, rect.y, rect.w, rect.h - small * 1.2f});
        UiPainter::DrawLabel(list, painter.FontFor(small), banner.adUnitId, small, 7,
                             glm::vec4(0.35f, 0.4f, 0.5f, 1.0f), Rect{rect.x, rect.y, rect.w, rect.h - small * 0.3f});
        list.PopClipRect();
        controls_.push_back({rect, Action::Click});
    }
}

void AdOverlay::DrawFullScreen(ImDrawList& list, const UiPainter& painter, glm::vec2 screen) {
    SimulatedAds* sdk = Ads();
    if (!sdk) return;
    const auto format = sdk->ShowingFormat();
    // A showing ad goes before the inspector. With neither, the return below leaves modal_ false
    // and the game keeps its presses.
    const bool inspector = !format && sdk->AdInspectorOpen();
    if (!format && !inspector) return;
    modal_ = true;
    // Sizes are laid out for a screen 720 high and scaled by u: at 1080 it is 1.5, so the 70-unit
    // close button is 105 pixels.
    const float u = screen.y / 720.0f;
    const Rect whole{0.0f, 0.0f, screen.x, screen.y};
    if (inspector) {
        list.AddRectFilled(Min(whole), Max(whole), IM_COL32(20, 24, 32, 235));
        UiPainter::DrawLabel(list, painter.FontFor(40 * u), "AD INSPECTOR", 40 * u, 1, glm::vec4(1.0f),
                             Rect{0, 40 * u, screen.x, 60 * u});
        std::string loads = std::to_string(sdk->Loads().size()) + " ad requests in this run";
        // Lists the last eight requests: of 11, it starts at index 3. The size is compared before
        // subtracting because it is unsigned, and 5 - 8 would wrap to a huge index.
        for (size_t i = sdk->Loads().size() > 8 ? sdk->Loads().size() - 8 : 0; i < sdk->Loads().size(); ++i)
            loads += "\n" + std::string(AdFormatName(sdk->Loads()[i].format)) + "  " + sdk->Loads()[i].adUnitId;
        UiPainter::DrawLabel(list, painter.FontFor(24 * u), loads, 24 * u, 1, glm::vec4(0.8f, 0.85f, 0.9f, 1.0f),
                             Rect{0, 120 * u, screen.x, screen.y - 240 * u});
        Button(list, painter, Rect{screen.x * 0.5f - 120 * u, screen.y - 110 * u, 240 * u, 70 * u}, "CLOSE",
               Action::Close, IM_COL32(200, 60, 50, 255));
        // The card below reads *format, which is empty while the inspector is up.
        return;
    }
    list.AddRectFilledMultiColor(Min(whole), Max(whole), IM_COL32(30, 40, 90, 255), IM_COL32(80, 30, 110, 255),
                                 IM_COL32(10, 10, 20, 255), IM_COL32(10, 10, 20, 255));
    const Rect card{screen.x * 0.5f - 360 * u, screen.y * 0.5f - 200 * u, 720 * u, 400 * u};
    list.AddRectFilled(Min(card), Max(card), IM_COL32(250, 250, 255, 255), 24 * u);
    UiPainter::DrawLabel(list, painter.FontFor(56 * u), Title(*format), 56 * u, 1, glm::vec4(0.2f, 0.2f, 0.45f, 1.0f),
                         Rect{card.x, card.y + 40 * u, card.w, 70 * u});
    UiPainter::DrawLabel(list, painter.FontFor(28 * u), "A test ad of the simulated network", 28 * u, 1,
                         glm::vec4(0.35f, 0.35f, 0.45f, 1.0f), Rect{card.x, card.y + 130 * u, card.w, 40 * u});
    const double left = sdk->ShowingSecondsLeft();
    std::string status;
    // Seconds are rounded up, so 0.2 left still reads 1 s. A rewarded ad goes by its earned flag
    // rather than by the time left.
    if (*format == AdFormat::Rewarded)
        status = sdk->ShowingRewardEarned() ? "Reward earned - close to collect"
                                            : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
    else
        status = left > 0.0 ? "Ends in " + std::to_string(int(std::ceil(left))) + " s" : "You can close the ad now";
    UiPainter::DrawLabel(list, painter.FontFor(34 * u), status, 34 * u, 1, glm::vec4(0.1f, 0.45f, 0.2f, 1.0f),
                         Rect{card.x, card.y + 220 * u, card.w, 50 * u});
    // The progress of the ad along the card's foot.
    const float length = std::max(0.1f, sdk->Settings().fullScreenLength);
    // With 12 of 30 seconds left, played is 1 - 0.4 = 0.6. The floor on the length avoids a
    // division by zero, and the clamp keeps the bar inside its track.
    const float played = std::clamp(1.0f - float(left) / length, 0.0f, 1.0f);
    list.AddRectFilled(ImVec2(card.x + 40 * u, card.y + 320 * u), ImVec2(card.x + card.w - 40 * u, card.y + 336 * u),
                       IM_COL32(210, 210, 225, 255), 8 * u);
    list.AddRectFilled(ImVec2(card.x + 40 * u, card.y + 320 * u),
                       ImVec2(card.x + 40 * u + (card.w - 80 * u) * played, card.y + 336 * u),
                       IM_COL32(60, 170, 90, 255), 8 * u);
    // Only the card is recorded for clicks on the ad, not the backdrop; a press that meets no
    // control is held back through modal_.
    controls_.push_back({card, Action::Click});
    Button(list, painter, Rect{screen.x - 90 * u, 20 * u, 70 * u, 70 * u}, "X", Action::Close,
           IM_COL32(70, 70, 80, 230));
}

void AdOverlay::DrawConsent(ImDrawList& list, const UiPainter& painter, glm::vec2 screen) {
    SimulatedConsent* consent = Consent();
    if (!consent || !consent->FormShowing()) return;
    modal_ = true;
    controls_.clear();  // the form is on top: nothing beneath takes a press
    const float u = screen.y / 720.0f;
    list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 170));
    const Rect box{screen.x * 0.5f - 380 * u, screen.y * 0.5f - 230 * u, 760 * u, 460 * u};
    list.AddRectFilled(Min(box), Max(box), IM_COL32(255, 255, 255, 255), 18 * u);
    UiPainter::DrawLabel(list, painter.FontFor(40 * u), "YOUR PRIVACY", 40 * u, 1, glm::vec4(0.1f, 0.1f, 0.2f, 1.0f),
                         Rect{box.x, box.y + 30 * u, box.w, 60 * u});
    UiPainter::DrawLabel(list, painter.FontFor(24 * u),
                         "We and our partners use data from your device to show ads that suit you and to measure "
                         "them. You can change your choice at any time in the settings.",
                         24 * u, 1, glm::vec4(0.25f, 0.25f, 0.3f, 1.0f),
                         Rect{box.x + 50 * u, box.y + 110 * u, box.w - 100 * u, 150 * u});
    // The two answers are the same size: 60 units of margin and 300 of button on each side of the
    // 760-unit box leave a gap of 40.
    Button(list, painter, Rect{box.x + 60 * u, box.y + box.h - 130 * u, 300 * u, 80 * u}, "CONSENT",
           Action::ConsentYes, IM_COL32(40, 110, 210, 255));
    Button(list, painter, Rect{box.x + box.w - 360 * u, box.y + box.h - 130 * u, 300 * u, 80 * u}, "DO NOT CONSENT",
           Action::ConsentNo, IM_COL32(110, 110, 120, 255));
    // Closing the form this way is its own action, apart from refusing: it ends in DismissForm,
    // not in AnswerForm(false).
    Button(list, painter, Rect{box.x + box.w - 64 * u, box.y + 14 * u, 50 * u, 50 * u}, "X", Action::ConsentDismiss,
           IM_COL32(160, 160, 170, 255));
}

// Null when neither an ad nor the inspector was drawn, and also under the consent form, which
// drops the controls beneath it. The pointer leads into controls_, so it must not be kept past the
// next Draw, which clears that list.
const Rect* AdOverlay::CloseControl() const {
    for (const Control& c : controls_)
        if (c.action == Action::Close) return &c.rect;
    return nullptr;
}

bool AdOverlay::Press(glm::vec2 position) {
    // The last control drawn is on top.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if (!it->rect.Contains(position)) continue;
        Run(it->action);
        return true;
    }
    // Under an ad, the inspector or the form, a press beside the controls still counts as taken,
    // so the caller does not pass it on to the game.
    return modal_;
}

bool AdOverlay::MenuKey(bool accept) {
    // The form is asked first because it is drawn over a showing ad. Here the key for going back
    // dismisses it without an answer.
    if (SimulatedConsent* consent = Consent(); consent && consent->FormShowing()) {
        Run(accept ? Action::ConsentYes : Action::ConsentDismiss);
        return true;
    }
    if (SimulatedAds* sdk = Ads(); sdk && sdk->ShowingFormat()) {
        // Accept does nothing on an ad but is still reported as taken, so it does not act on a
        // menu behind.
        if (!accept) Run(Action::Close);
        return true;
    }
    return false;
}

void AdOverlay::Run(Action action) {
    std::string error;
    switch (action) {
    case Action::Close:
        if (SimulatedAds* sdk = Ads()) error = sdk->CloseShowing();
        break;
    case Action::Click:
        // Banners record this action too, so with no full-screen ad up the press is taken but no
        // call is made.
        if (SimulatedAds* sdk = Ads(); sdk && sdk->ShowingFormat()) error = sdk->ClickShowing();
        break;
    case Action::ConsentYes:
        if (SimulatedConsent* consent = Consent()) error = consent->AnswerForm(true);
        break;
    case Action::ConsentNo:
        if (SimulatedConsent* consent = Consent()) error = consent->AnswerForm(false);
        break;
    case Action::ConsentDismiss:
        if (SimulatedConsent* consent = Consent()) error = consent->DismissForm();
        break;
    }
    if (!error.empty()) Log::Info("Ad overlay: " + error);
}

}  // namespace rr
