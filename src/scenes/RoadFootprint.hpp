#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "scenes/TrackLayout.hpp"

namespace rr {

// The ground a level's track covers, seen from above: a rectangle under every road slab,
// ramp, turn segment, rail and gate post, and one over every gap (from its take-off to its
// landing, as wide as the road beside it). Scenery keeps clear of it; the level checker
// reports anything beside the road that stands on it.
class RoadFootprint {
public:
    struct Rect {
        int piece = 0;
        glm::vec2 center{0.0f};
        glm::vec2 along{0.0f, -1.0f};  // unit, the rectangle's length runs this way
        glm::vec2 half{0.5f};          // half its width (across) and half its length (along)
        float bottom = 0.0f;           // its lowest and highest points, m
        float top = 0.0f;
        bool gap = false;              // over a gap rather than under a solid piece
    };

    explicit RoadFootprint(const TrackLayout& layout);

    // How far (m, on the ground) a point lies from the nearest part of the road; 0 on it.
    float Distance(glm::vec2 point) const;
    // The same, counting only the parts of the road between heights `low` and `high` (a
    // pillar under a deck does not stand on the road beside it far below).
    float Distance(glm::vec2 point, float low, float high) const;
    // Whether a thing of `radius` standing at `point` keeps `margin` m from every part of the road.
    bool Clear(glm::vec2 point, float radius, float margin) const { return Distance(point) >= radius + margin; }
    const std::vector<Rect>& Rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};

}  // namespace rr
