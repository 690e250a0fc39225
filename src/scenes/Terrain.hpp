#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "scenes/LevelTheme.hpp"
#include "scenes/RoadFootprint.hpp"
#include "scenes/TrackLayout.hpp"

namespace rr {

struct Mesh;

// The ground round a level's track: a height field made from noise (seeded by the level),
// flat and low in the valley the track runs through and rising to the theme's hills beyond
// it, with a deeper hollow under every gap. Everywhere the falling zone reaches (wherever a
// car that leaves the road can come down) the ground stays below the zone's top, so a fall
// still ends in the zone and the ground needs no collider: it is only drawn.
class Terrain {
public:
    // One square of the ground: its flat ground, steep slopes and high ground as meshes of
    // their own (in world coordinates), each to wear its theme's texture.
    struct Tile {
        std::shared_ptr<const Mesh> flat, steep, high;
    };

    static constexpr float kCell = 16.0f;        // m between the height field's points
    static constexpr int kTileCells = 16;        // cells along a tile's side
    static constexpr float kBelowFallZone = 1.5f;  // m the valley floor keeps under the zone's top
    static constexpr float kTextureTile = 8.0f;  // m one repeat of the ground's texture covers

    // `reach`: how far beyond the falling zone the ground goes (m).
    Terrain(const TrackLayout& layout, const LevelTheme& theme, unsigned seed, float reach);

    float Height(glm::vec2 ground) const;
    // The valley floor's height; the falling zone's top is kBelowFallZone above it.
    float Floor() const { return floor_; }
    float FallZoneTop() const { return fallTop_; }
    // The falling zone's corners on the ground, and the ground's.
    glm::vec2 ZoneMin() const { return zoneMin_; }
    glm::vec2 ZoneMax() const { return zoneMax_; }
    glm::vec2 Min() const { return min_; }
    glm::vec2 Max() const { return max_; }
    // The tiles, made on each call. Faceted: every face its own normal, as the rest of the
    // world. Else the faces of one kind of ground share their corners, lit smoothly, for a
    // fraction of the vertices to transform (on a software renderer, the thread that submits
    // the draws pays for every one).
    std::vector<Tile> MakeTiles(bool faceted = true) const;

private:
    // A tile's three meshes being made, and where shared corners already stand in each.
    struct TileMeshes;

    float GapHollow(glm::vec2 p) const;
    void AddCell(int x, int z, TileMeshes& tile) const;

    const LevelTheme& theme_;
    unsigned seed_;
    float fallTop_ = 0.0f, floor_ = 0.0f;
    glm::vec2 zoneMin_{0.0f}, zoneMax_{0.0f}, min_{0.0f}, max_{0.0f};
    std::vector<RoadFootprint::Rect> gaps_;
};

}  // namespace rr
