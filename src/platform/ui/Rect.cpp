/*
 * Half-open point test, so a zero width or height contains nothing.
 */
#include "platform/ui/Rect.hpp"

namespace rr {

bool Rect::Contains(glm::vec2 point) const {
    return point.x >= x && point.x < x + w && point.y >= y && point.y < y + h;
}

}  // namespace rr
