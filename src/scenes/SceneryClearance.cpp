/*
 * Lists the props and scenery of a level that stand too close to its road. It lays out the track,
 * derives the footprint, measures each prop within its own height range, and then runs the scenery
 * placer and measures its items too. An empty list means that nothing was found.
 */
#include "scenes/SceneryClearance.hpp"

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "scenes/RoadFootprint.hpp"
#include "scenes/SceneryPlacer.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {
namespace {

std::string Near(glm::vec3 p) {
    // Adding 0.0 turns a rounded -0.0 into 0.0, so -0.3 prints as 0 and not as -0.
    auto whole = [](float v) { return std::round(static_cast<double>(v)) + 0.0; };
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", whole(p.x), whole(p.y), whole(p.z));
    return text;
}

// How far round its centre a prop reaches on the ground, over the whole of its move.
float Reach(const LevelFile::Thing& t) {
    // Round shapes reach half their larger width; others reach half their diagonal, 2.5 for a 3 by
    // 4 box. Spinning props count the diagonal too, and a move by (3, 4) on the ground adds 5 in
    // every direction.
    const bool round = t.shape == MeshShape::Cylinder || t.shape == MeshShape::Sphere;
    const float own = round ? 0.5f * std::max(t.size.x, t.size.z) : 0.5f * std::hypot(t.size.x, t.size.z);
    const float moves = t.motion ? std::hypot(t.motion->by.x, t.motion->by.z) : 0.0f;
    const float spins = t.motion && t.motion->spin != 0.0f ? 0.5f * std::hypot(t.size.x, t.size.z) : own;
    return std::max(own, spins) + moves;
}

std::string Describe(float distance, float needed) {
    if (distance <= 0.0f) return " stands on the road";
    char text[96];
    std::snprintf(text, sizeof text, " stands %.1f m from the road (it must keep %.1f m clear)", distance, needed);
    return text;
}

}  // namespace

std::vector<std::string> SceneryClearance::Problems(const LevelFile& level) {
    const TrackLayout layout(level);
    const RoadFootprint road(layout);
    std::vector<std::string> problems;
    int prop = 0;
    for (const TrackLayout::Placed& placed : layout.Things()) {
        if (placed.kind != TrackLayout::Placed::Kind::Prop) continue;
        // Counts props that pass as well, so the reported number is the prop's place among all
        // props, starting at 1.
        ++prop;
        const LevelFile::Thing& t = *placed.thing;
        const float reach = Reach(t);
        // The height range grows by the full vertical move both up and down, whichever way the
        // prop travels.
        const float lift = t.motion ? std::abs(t.motion->by.y) : 0.0f;
        // What remains is the free space from the prop's edge: 3 m to the road with a reach of 2.5
        // leaves 0.5. An overlap goes negative and is reported as standing on the road.
        const float distance = road.Distance({placed.center.x, placed.center.z}, placed.center.y - 0.5f * t.size.y - lift,
                                             placed.center.y + 0.5f * t.size.y + lift) -
                               reach;
        if (distance >= kPropMargin) continue;
        problems.push_back("prop " + std::to_string(prop) + " (piece " + std::to_string(placed.piece) + ")" +
                           Describe(std::max(distance, 0.0f), kPropMargin) + " near " + Near(placed.center));
    }
    // The callback answers 0 for every point. The check below uses only an item's x and z, against
    // the road at all heights.
    const auto items = SceneryPlacer::Place(layout, road, [](glm::vec2) { return 0.0f; });
    for (const SceneryPlacer::Item& item : items) {
        const float distance = road.Distance({item.position.x, item.position.z}) - item.radius;
        if (distance >= SceneryPlacer::kMargin) continue;
        problems.push_back("scenery " + item.kind + Describe(std::max(distance, 0.0f), SceneryPlacer::kMargin) +
                           " near " + Near(item.position));
    }
    return problems;
}

}  // namespace rr
