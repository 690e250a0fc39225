/*
 * Converts between anchors, offsets and the final rect of a UI object. The offset setters rewrite
 * sizeDelta and anchoredPosition together, and ComputeRect derives the rect from those fields on
 * each call.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/ui/Canvas.hpp"

namespace rr {

void RectTransform::SetOffsetMin(glm::vec2 offsetMin) {
    const glm::vec2 shift = offsetMin - OffsetMin();
    sizeDelta -= shift;
    // With pivot 0.5, a shift of 10 takes 10 off the size and moves the pivot by 5, so OffsetMax
    // stays put.
    anchoredPosition += shift * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offsetMax) {
    const glm::vec2 shift = offsetMax - OffsetMax();
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    const glm::vec2 parentMin = parentRect.Min();
    const glm::vec2 parentSize = parentRect.Size();
    const glm::vec2 areaMin = parentMin + anchorMin * parentSize;
    const glm::vec2 areaSize = (anchorMax - anchorMin) * parentSize;
    const glm::vec2 size = areaSize + sizeDelta;
    const glm::vec2 pivotAt = areaMin + areaSize * pivot + anchoredPosition;
    // Parent width 200, both anchors and pivot 0.5, size 100: the pivot lands at 100 and the left
    // edge at 50.
    const glm::vec2 min = pivotAt - size * pivot;
    return Rect{min.x, min.y, size.x, size.y};
}

void RectTransform::OnCreated() { Obj().SetLayer(kUiLayer); }

}  // namespace rr
