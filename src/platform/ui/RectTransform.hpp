#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.hpp"
#include "platform/ui/Rect.hpp"

namespace rr {

// Where a UI object sits inside its parent's rect, in canvas units (y up).
//
// The anchors are fractions of the parent rect (0,0 its bottom-left, 1,1 its top-right).
// Equal anchors pin the object to a point: sizeDelta is then its size and
// anchoredPosition the offset of its pivot from that point. Apart anchors stretch it:
// sizeDelta is what it has beyond the anchored area, and anchoredPosition the offset of the
// pivot from the pivot's place in that area. offsetMin / offsetMax are the distances of the
// rect's bottom-left / top-right corners from the anchor corners.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    glm::vec2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    // Each moves one corner and keeps the other where it is.
    void SetOffsetMin(glm::vec2 offsetMin);
    void SetOffsetMax(glm::vec2 offsetMax);

    // Stretches over the whole parent rect (anchors 0..1, no offsets).
    void StretchToParent();

    // This object's rect inside `parentRect`, both in canvas units.
    Rect ComputeRect(const Rect& parentRect) const;

protected:
    void OnCreated() override;
};

}  // namespace rr
