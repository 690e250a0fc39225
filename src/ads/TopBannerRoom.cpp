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
    const Canvas* canvas = UiLayout::RootCanvas(Obj());
    if (!ads || !ads->bannerView1 || ads->BannerPosition != BannerPos::Top || !canvas) return 0.0f;
    const glm::vec2 screen = Input::ScreenSize();
    const std::optional<Rect> banner = AdServices::Ads().ShownBannerRect(*ads->bannerView1, screen);
    if (!banner) return 0.0f;
    const float scale = canvas->ScaleFactor(screen);
    return scale > 0.0f ? (banner->y + banner->h) / scale : 0.0f;
}

void TopBannerRoom::OnLateFrame() {
    RectTransform* rect = Obj().GetComponent<RectTransform>();
    if (!rect) return;
    const float room = BannerHeight();
    if (rect->OffsetMax().y != -room) rect->SetOffsetMax(glm::vec2(rect->OffsetMax().x, -room));
}

}  // namespace rr
