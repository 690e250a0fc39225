/*
 * Keeps a rect's top edge below the top banner by measuring the banner late in each frame and
 * moving the offset to match.
 */
#include "ads/TopBannerRoom.hpp"

#include "ads/AdServices.hpp"
#include "ads/AdsManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/sdk/AdsSdk.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {

float TopBannerRoom::BannerHeight() const {
    const AdsManager* ads = AdsManager::instance;
    if (!ads || !ads->bannerView1 || ads->BannerPosition != BannerPos::Top) return 0.0f;
    const glm::vec2 screen = Input::ScreenSize();
    const std::optional<Rect> banner = AdServices::Ads().ShownBannerRect(*ads->bannerView1, screen);
    // The walk up to the canvas only once a banner shows: this runs every frame.
    const Canvas* canvas = banner ? UiLayout::RootCanvas(Obj()) : nullptr;
    if (!canvas) return 0.0f;
    const float scale = canvas->ScaleFactor(screen);
    // Uses the banner's bottom edge, so a gap above it counts too. Dividing turns pixels into
    // canvas units: an edge at 150 with scale 1.5 gives 100.
    return scale > 0.0f ? (banner->y + banner->h) / scale : 0.0f;
}

void TopBannerRoom::OnLateFrame() {
    RectTransform* rect = Obj().GetComponent<RectTransform>();
    if (!rect) return;
    const float room = BannerHeight();
    // Written only on a change, so a steady banner does not touch the layout each frame.
    if (rect->OffsetMax().y != -room) rect->SetOffsetMax(glm::vec2(rect->OffsetMax().x, -room));
}

}  // namespace rr
