/*
 * Reduces a track to upright-seen rectangles on the ground and measures how far a point lies from
 * them. The constructor turns each layout block into a rectangle and adds one for each gap; the
 * Distance queries then scan that list, optionally limited to a band of heights.
 */
#include "scenes/RoadFootprint.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace rr {
namespace {

constexpr float kFlightHeight = 12.0f;

// The second component of a ground vector is the world's z, not its y.
glm::vec2 Ground(glm::vec3 v) { return {v.x, v.z}; }

RoadFootprint::Rect OfBlock(const TrackLayout::Block& block) {
    RoadFootprint::Rect rect;
    rect.piece = block.piece;
    rect.center = Ground(block.center);
    // A block's length runs along its -Z; tilted slabs and banked segments cover no more than flat ones.
    glm::vec2 along = Ground(block.rotation * glm::vec3(0.0f, 0.0f, -1.0f));
    glm::vec2 across = Ground(block.rotation * glm::vec3(1.0f, 0.0f, 0.0f));
    const float alongLength = glm::length(along), acrossLength = glm::length(across);
    rect.along = alongLength > 1e-4f ? along / alongLength : glm::vec2(0.0f, -1.0f);
    // Tilting shortens the flat extent and lets the thickness count instead. A slab 10 long and
    // 0.5 thick, pitched by 60 degrees, has alongLength 0.5 and gets 2.5 + 0.125 = 2.625 as its
    // half length.
    rect.half = {0.5f * block.size.x * std::max(acrossLength, 0.01f) + 0.5f * block.size.y * (1.0f - acrossLength),
                 0.5f * block.size.z * std::max(alongLength, 0.01f) + 0.5f * block.size.y * (1.0f - alongLength)};
    // Half the box's diagonal bounds its height in any rotation. A 4 by 1 by 8 block has a
    // diagonal of 9 and reaches 4.5 up and down, even when it lies flat.
    rect.top = block.center.y + 0.5f * glm::length(block.size);
    rect.bottom = block.center.y - 0.5f * glm::length(block.size);
    return rect;
}

}  // namespace

RoadFootprint::RoadFootprint(const TrackLayout& layout) {
    for (const TrackLayout::Block& block : layout.Blocks()) rects_.push_back(OfBlock(block));
    const auto& track = layout.Level().track;
    const auto& starts = layout.PieceStarts();
    for (size_t i = 0; i < track.size(); ++i) {
        if (track[i].kind != LevelFile::PieceKind::Gap) continue;
        const glm::vec2 from = Ground(starts[i].position), to = Ground(starts[i + 1].position);
        // A missing neighbour counts as width 0, so a gap at either end of the track takes the
        // width of its one neighbour.
        const float before = i > 0 ? track[i - 1].width : 0.0f;
        const float after = i + 1 < track.size() ? track[i + 1].width : 0.0f;
        Rect gap;
        gap.piece = static_cast<int>(i);
        gap.gap = true;
        gap.center = 0.5f * (from + to);
        const float length = glm::distance(from, to);
        // When both ends share a ground point there is no direction to normalise, so the piece's
        // own heading is used.
        gap.along = length > 1e-4f ? (to - from) / length : Ground(starts[i].Forward());
        gap.half = {0.5f * std::max(before, after), 0.5f * length};
        // The flight over it, from under the lower edge to well over the higher one.
        gap.bottom = std::min(starts[i].position.y, starts[i + 1].position.y) - TrackLayout::kRoadThickness;
        gap.top = std::max(starts[i].position.y, starts[i + 1].position.y) + kFlightHeight;
        rects_.push_back(gap);
    }
}

float RoadFootprint::Distance(glm::vec2 point) const {
    return Distance(point, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float RoadFootprint::Distance(glm::vec2 point, float low, float high) const {
    // Stays at the largest float when no rectangle is in the band, which callers see as far from
    // the road.
    float nearest = std::numeric_limits<float>::max();
    for (const Rect& r : rects_) {
        if (r.top < low || r.bottom > high) continue;
        const glm::vec2 d = point - r.center;
        const glm::vec2 across{-r.along.y, r.along.x};
        const glm::vec2 local{std::abs(glm::dot(d, across)), std::abs(glm::dot(d, r.along))};
        // Inside the rectangle both parts clamp to 0. With half = (4, 10) and local = (7, 14) the
        // rest is (3, 4), a distance of 5.
        const glm::vec2 outside = glm::max(local - r.half, glm::vec2(0.0f));
        nearest = std::min(nearest, glm::length(outside));
        if (nearest <= 0.0f) return 0.0f;
    }
    return nearest;
}

}  // namespace rr
