#pragma once

namespace rr {

class RectTransform;

// Moves one horizontal edge of a rect, keeping the other edge and the vertical placement.
class RectTransformExtensions {
public:
    // The left edge `left` units right of the left anchor.
    static void SetLeft(RectTransform& rect, float left);
    // The right edge `right` units left of the right anchor.
    static void SetRight(RectTransform& rect, float right);
};

}  // namespace rr
