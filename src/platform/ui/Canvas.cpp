/*
 * Works out the canvas scale for a window, and puts the canvas's object on the UI layer.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace rr {

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    if (screenWidth <= 0.0f || screenHeight <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float match = std::isnan(matchWidthOrHeight) ? 0.5f : std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    // Mixing the logarithms makes the mix geometric: ratios 2 and 1 at match 0.5 give logs 1 and
    // 0, so 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Rect Canvas::CanvasRect(glm::vec2 screenSize) const {
    const float scale = ScaleFactor(screenSize);
    return Rect{0.0f, 0.0f, screenSize.x / scale, screenSize.y / scale};
}

void Canvas::OnCreated() { Obj().SetLayer(kUiLayer); }

}  // namespace rr
