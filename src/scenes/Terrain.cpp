#include "scenes/Terrain.hpp"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <stb/stb_perlin.h>

#include "platform/render/Mesh.hpp"

namespace rr {
namespace {

// The valley floor dips up to this much (m) below its height, and this much more under a gap.
constexpr float kFloorDips = 3.0f;
constexpr float kGapHollow = 8.0f;
constexpr float kGapHollowReach = 30.0f;  // m round a gap the hollow spreads
// Over this many metres beyond the falling zone the ground climbs to its hills.
constexpr float kHillRise = 140.0f;
constexpr float kFlatBeyondZone = 2.0f * Terrain::kCell;
constexpr float kSteepNormal = 0.82f;  // a face whose normal's y is less is a steep slope

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Perlin noise over the ground: about -1 to 1 over `scale` m.
float Noise(glm::vec2 p, float scale, int octaves, unsigned seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        const float f = static_cast<float>(1 << o) / scale;
        sum += weight * stb_perlin_noise3_seed(p.x * f, p.y * f, 0.37f * static_cast<float>(o), 0, 0, 0,
                                               static_cast<int>((seed + static_cast<unsigned>(o)) & 0x7fffffff));
        total += weight;
        weight *= 0.5f;
    }
    return std::clamp(1.6f * sum / total, -1.0f, 1.0f);
}

const TrackLayout::Volume& FallingZone(const TrackLayout& layout) {
    for (const TrackLayout::Volume& v : layout.Volumes())
        if (v.name == "FallingZone") return v;
    return layout.Volumes().front();
}

}  // namespace

Terrain::Terrain(const TrackLayout& layout, const LevelTheme& theme, unsigned seed, float reach)
    : theme_(theme), seed_(seed) {
    const TrackLayout::Volume& zone = FallingZone(layout);
    fallTop_ = zone.center.y + 0.5f * zone.size.y;
    floor_ = fallTop_ - kBelowFallZone;
    zoneMin_ = glm::vec2(zone.center.x, zone.center.z) - 0.5f * glm::vec2(zone.size.x, zone.size.z);
    zoneMax_ = glm::vec2(zone.center.x, zone.center.z) + 0.5f * glm::vec2(zone.size.x, zone.size.z);
    // Whole tiles, so every tile has its full count of cells.
    const float tile = kCell * static_cast<float>(kTileCells);
    min_ = glm::floor((zoneMin_ - reach) / tile) * tile;
    max_ = glm::ceil((zoneMax_ + reach) / tile) * tile;
    const RoadFootprint road(layout);
    for (const RoadFootprint::Rect& r : road.Rects())
        if (r.gap) gaps_.push_back(r);
}

float Terrain::GapHollow(glm::vec2 p) const {
    float deepest = 0.0f;
    for (const RoadFootprint::Rect& r : gaps_) {
        const glm::vec2 d = p - r.center;
        const glm::vec2 local{std::abs(d.x * -r.along.y + d.y * r.along.x), std::abs(glm::dot(d, r.along))};
        const float outside = glm::length(glm::max(local - r.half, glm::vec2(0.0f)));
        deepest = std::max(deepest, 1.0f - Smooth(outside / kGapHollowReach));
    }
    return deepest * kGapHollow;
}

float Terrain::Height(glm::vec2 p) const {
    const float dips = kFloorDips * (0.5f + 0.5f * Noise(p, 90.0f, 2, seed_));
    float h = floor_ - dips - GapHollow(p);
    // Beyond the falling zone the hills rise; inside it the ground stays on the valley floor,
    // and so does the first ring of cells outside it, so that no face reaching into the zone
    // climbs above the zone's top.
    const glm::vec2 outside = glm::max(glm::max(zoneMin_ - p, p - zoneMax_), glm::vec2(0.0f));
    const float beyond = glm::length(outside) - kFlatBeyondZone;
    if (beyond > 0.0f) {
        const float hills = 0.55f + 0.45f * Noise(p, 260.0f, 3, seed_ + 11u);
        h += Smooth(beyond / kHillRise) * theme_.hills * hills;
    }
    return h;
}

void Terrain::AddCell(int x, int z, Mesh& flat, Mesh& steep, Mesh& high) const {
    auto point = [&](int i, int k) {
        const glm::vec2 g = min_ + glm::vec2(static_cast<float>(i), static_cast<float>(k)) * kCell;
        return glm::vec3(g.x, Height(g), g.y);
    };
    const glm::vec3 a = point(x, z), b = point(x + 1, z), c = point(x + 1, z + 1), d = point(x, z + 1);
    // Faceted, as the rest of the world: every face its own normal and its own class of ground.
    auto face = [&](glm::vec3 p0, glm::vec3 p1, glm::vec3 p2) {
        glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        if (n.y < 0.0f) n = -n;
        const float height = (p0.y + p1.y + p2.y) / 3.0f - floor_;
        const bool isSteep = n.y < kSteepNormal;
        const bool isHigh = !isSteep && height > theme_.highAbove;
        Mesh& mesh = isSteep ? steep : isHigh ? high : flat;
        const glm::vec3 tint = isSteep ? theme_.steepTint : isHigh ? theme_.highTint : theme_.flatTint;
        // Lower ground a shade darker, so the valley reads as a valley.
        const float shade = 0.82f + 0.18f * Smooth((height + kFloorDips) / std::max(theme_.hills, 1.0f));
        const glm::vec4 color(tint * shade, 1.0f);
        auto vertex = [&](glm::vec3 p) { return mesh.AddVertex(p, n, glm::vec2(p.x, p.z) / kTextureTile, color); };
        const auto i0 = vertex(p0), i1 = vertex(p1), i2 = vertex(p2);
        mesh.AddTriangle(i0, i1, i2);
    };
    // Counter-clockwise seen from above (+Y): -Z is forward, so a→d→c runs that way.
    face(a, d, c);
    face(a, c, b);
}

std::vector<Terrain::Tile> Terrain::MakeTiles() const {
    const glm::ivec2 cells = glm::ivec2(glm::round((max_ - min_) / kCell));
    std::vector<Tile> tiles;
    for (int tz = 0; tz < cells.y; tz += kTileCells)
        for (int tx = 0; tx < cells.x; tx += kTileCells) {
            auto flat = std::make_shared<Mesh>(), steep = std::make_shared<Mesh>(), high = std::make_shared<Mesh>();
            flat->name = "TerrainFlat";
            steep->name = "TerrainSteep";
            high->name = "TerrainHigh";
            for (int z = tz; z < std::min(tz + kTileCells, cells.y); ++z)
                for (int x = tx; x < std::min(tx + kTileCells, cells.x); ++x) AddCell(x, z, *flat, *steep, *high);
            Tile tile;
            if (flat->TriangleCount()) tile.flat = flat;
            if (steep->TriangleCount()) tile.steep = steep;
            if (high->TriangleCount()) tile.high = high;
            tiles.push_back(tile);
        }
    return tiles;
}

}  // namespace rr
