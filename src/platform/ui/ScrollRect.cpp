/*
 * Scrolls by shifting the content's anchoredPosition beneath a viewport. Reads, position setters
 * and drags all start from Measure, which takes fresh rects in canvas units, so no scroll position
 * is stored here. Listeners are told only after a real shift, and get a newly measured position.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace rr {
namespace {

// How far the content can travel along an axis; 0 or less when it fits.
float Hidden(const Rect& view, const Rect& content, int axis) {
    return content.Size()[axis] - view.Size()[axis];
}

}  // namespace

// The setters ask for the error line; position reads and drags fail quietly, giving zero or false.
std::optional<ScrollRect::Geometry> ScrollRect::Measure(bool report) const {
    SceneObject* contentObject = content.Get();
    SceneObject* viewObject = viewport ? viewport.Get() : &Obj();
    RectTransform* transform = contentObject ? contentObject->GetComponent<RectTransform>() : nullptr;
    const glm::vec2 screen = Input::ScreenSize();
    std::optional<Rect> view = UiLayout::CanvasRect(*viewObject, screen);
    std::optional<Rect> inner = contentObject ? UiLayout::CanvasRect(*contentObject, screen) : std::nullopt;
    if (transform && view && inner) return Geometry{*view, *inner, transform};
    if (report)
        Log::Error("ScrollRect on " + Obj().Path() +
                   ": needs a content object with a RectTransform, under a Canvas");
    return std::nullopt;
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    const std::optional<Geometry> g = Measure(false);
    if (!g) return glm::vec2(0.0f);
    glm::vec2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Hidden(g->view, g->content, axis);
        // With the view's minimum at 0, 200 units hidden and the content's minimum at -50, this
        // gives 50 / 200 = 0.25.
        if (hidden > 0.0f)
            out[axis] = std::clamp((g->view.Min()[axis] - g->content.Min()[axis]) / hidden, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::SetAxis(int axis, float value) {
    // Clamping would let NaN through and into anchoredPosition, so it is stopped first.
    if (std::isnan(value)) {
        Log::Error("ScrollRect on " + Obj().Path() + ": normalized position is not a number");
        return;
    }
    const std::optional<Geometry> g = Measure(true);
    if (!g) return;
    const float hidden = Hidden(g->view, g->content, axis);
    if (hidden <= 0.0f) return;
    // The inverse of NormalizedPosition: 0.25 of 200 hidden units puts the content's minimum 50
    // below the view's.
    const float wanted = g->view.Min()[axis] - std::clamp(value, 0.0f, 1.0f) * hidden;
    const float shift = wanted - g->content.Min()[axis];
    if (shift == 0.0f) return;
    g->transform->anchoredPosition[axis] += shift;
    listeners_.Invoke(*this, "Scroll", NormalizedPosition());
}

bool ScrollRect::Drag(glm::vec2 delta) {
    const std::optional<Geometry> g = Measure(false);
    if (!g) return false;
    const bool scrolls[2] = {horizontal, vertical};
    bool moved = false;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Hidden(g->view, g->content, axis);
        if (!scrolls[axis] || hidden <= 0.0f || std::isnan(delta[axis])) continue;
        const float min = g->content.Min()[axis];
        const float viewMin = g->view.Min()[axis];
        // The content's minimum must stay between viewMin - hidden and viewMin. With a view
        // minimum of 0 and 200 hidden, dragging from -50 by 80 stops at 0, a shift of 50.
        const float shift = std::clamp(min + delta[axis], viewMin - hidden, viewMin) - min;
        if (shift == 0.0f) continue;
        g->transform->anchoredPosition[axis] += shift;
        moved = true;
    }
    // Called once after both axes, so a diagonal drag gives one notification; a listener may
    // destroy this widget, so only the local result is used afterwards.
    if (moved) listeners_.Invoke(*this, "Scroll", NormalizedPosition());
    return moved;
}

}  // namespace rr
