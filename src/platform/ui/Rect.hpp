#pragma once

#include <glm/vec2.hpp>

namespace rr {

// An axis-aligned rectangle: (x, y) is its minimum corner, w and h its extent. In canvas
// units the minimum corner is the bottom-left (y up); in screen pixels it is the top-left
// (y down). A rect with a negative extent contains nothing.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + w, y + h}; }
    glm::vec2 Size() const { return {w, h}; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // The minimum edges are inside, the maximum edges are not, so neighbours never share a point.
    bool Contains(glm::vec2 point) const;
};

}  // namespace rr
