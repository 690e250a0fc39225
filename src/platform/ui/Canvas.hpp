#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

// The layer every UI object sits on.
constexpr int kUiLayer = 5;

// The root of a UI tree. Layouts are made at the reference resolution; on another window
// the canvas is scaled by a mix of the width and height ratios, so the canvas measures
// screen / ScaleFactor units. Canvas units: origin at the bottom-left, y up. A Canvas under
// another Canvas lays out as a plain rect of the outer one and sorts with it.
class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 follows the width ratio, 1 the height ratio; between them the mix is geometric.
    float matchWidthOrHeight = 0.5f;
    // Canvases with a higher order are drawn over (and take the pointer before) lower ones.
    int sortOrder = 0;

    // Screen pixels per canvas unit; 1 for an empty screen or reference.
    float ScaleFactor(float screenWidth, float screenHeight) const;
    float ScaleFactor(glm::vec2 screenSize) const { return ScaleFactor(screenSize.x, screenSize.y); }
    // The whole canvas in canvas units: (0, 0, screen / ScaleFactor).
    Rect CanvasRect(glm::vec2 screenSize) const;

protected:
    void OnCreated() override;
};

}  // namespace rr
