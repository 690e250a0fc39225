#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// Makes room for the full-width banner while it shows at the top of the screen: the rect of
// its object (stretched over its parent) gives up the banner's height at its top edge, so a
// HUD's controls anchored to the top stand below the ad and those anchored to the bottom
// stay where they are. With no banner on screen the rect covers its parent whole.
class TopBannerRoom : public Component {
protected:
    void OnLateFrame() override;

private:
    // The banner's height in the canvas units of this object, 0 while none shows at the top.
    float BannerHeight() const;
};

}  // namespace rr
