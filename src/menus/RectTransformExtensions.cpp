/*
 * Each setter rewrites one x offset and hands the current y back unchanged.
 */
#include "menus/RectTransformExtensions.hpp"

#include "platform/ui/RectTransform.hpp"

namespace rr {

void RectTransformExtensions::SetLeft(RectTransform& rect, float left) {
    rect.SetOffsetMin({left, rect.OffsetMin().y});
}

void RectTransformExtensions::SetRight(RectTransform& rect, float right) {
    // Here right = 20 stores x = -20.
    rect.SetOffsetMax({-right, rect.OffsetMax().y});
}

}  // namespace rr
