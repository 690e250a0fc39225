#include "scenes/Terrain.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>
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

struct Terrain::TileMeshes {
    std::array<std::shared_ptr<Mesh>, 3> meshes;  // flat, steep, high
    bool faceted = true;
    // Shared corners: each mesh's vertex at a grid point, and how many faces it stands for.
    std::array<std::map<std::pair<int, int>, std::uint32_t>, 3> corners;
    std::array<std::vector<int>, 3> uses;

    explicit TileMeshes(bool facetedFaces) : faceted(facetedFaces) {
        const char* names[] = {"TerrainFlat", "TerrainSteep", "TerrainHigh"};
        for (size_t i = 0; i < meshes.size(); ++i) {
            meshes[i] = std::make_shared<Mesh>();
            meshes[i]->name = names[i];
        }
    }

    std::uint32_t Vertex(size_t kind, glm::ivec2 grid, glm::vec3 p, glm::vec3 n, glm::vec4 color) {
        Mesh& mesh = *meshes[kind];
        const glm::vec2 uv = glm::vec2(p.x, p.z) / kTextureTile;
        if (faceted) return mesh.AddVertex(p, n, uv, color);
        const auto [found, made] = corners[kind].try_emplace({grid.x, grid.y}, std::uint32_t(mesh.VertexCount()));
        if (made) {
            mesh.AddVertex(p, n, uv, color);
            uses[kind].push_back(1);
        } else {
            mesh.normals[found->second] += n;
            mesh.colors[found->second] += color;
            ++uses[kind][found->second];
        }
        return found->second;
    }

    // The shared corners' normals and colours, from the sums of their faces'.
    void Finish() {
        if (faceted) return;
        for (size_t kind = 0; kind < meshes.size(); ++kind)
            for (size_t v = 0; v < meshes[kind]->VertexCount(); ++v) {
                meshes[kind]->normals[v] = glm::normalize(meshes[kind]->normals[v]);
                meshes[kind]->colors[v] /= float(uses[kind][v]);
            }
    }
};

void Terrain::AddCell(int x, int z, TileMeshes& tile) const {
    auto point = [&](glm::ivec2 g) {
        const glm::vec2 at = min_ + glm::vec2(g) * kCell;
        return glm::vec3(at.x, Height(at), at.y);
    };
    const glm::ivec2 a(x, z), b(x + 1, z), c(x + 1, z + 1), d(x, z + 1);
    // Every face its own class of ground (and, faceted, its own normal).
    auto face = [&](glm::ivec2 g0, glm::ivec2 g1, glm::ivec2 g2) {
        const glm::vec3 p0 = point(g0), p1 = point(g1), p2 = point(g2);
        glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0));
        if (n.y < 0.0f) n = -n;
        const float height = (p0.y + p1.y + p2.y) / 3.0f - floor_;
        const bool isSteep = n.y < kSteepNormal;
        const bool isHigh = !isSteep && height > theme_.highAbove;
        const size_t kind = isSteep ? 1 : isHigh ? 2 : 0;
        const glm::vec3 tint = isSteep ? theme_.steepTint : isHigh ? theme_.highTint : theme_.flatTint;
        // Lower ground a shade darker, so the valley reads as a valley.
        const float shade = 0.82f + 0.18f * Smooth((height + kFloorDips) / std::max(theme_.hills, 1.0f));
        const glm::vec4 color(tint * shade, 1.0f);
        tile.meshes[kind]->AddTriangle(tile.Vertex(kind, g0, p0, n, color), tile.Vertex(kind, g1, p1, n, color),
                                       tile.Vertex(kind, g2, p2, n, color));
    };
    // Counter-clockwise seen from above (+Y): -Z is forward, so a→d→c runs that way.
    face(a, d, c);
    face(a, c, b);
}

std::vector<Terrain::Tile> Terrain::MakeTiles(bool faceted) const {
    const glm::ivec2 cells = glm::ivec2(glm::round((max_ - min_) / kCell));
    std::vector<Tile> tiles;
    for (int tz = 0; tz < cells.y; tz += kTileCells)
        for (int tx = 0; tx < cells.x; tx += kTileCells) {
            TileMeshes made(faceted);
            for (int z = tz; z < std::min(tz + kTileCells, cells.y); ++z)
                for (int x = tx; x < std::min(tx + kTileCells, cells.x); ++x) AddCell(x, z, made);
            made.Finish();
            Tile tile;
            if (made.meshes[0]->TriangleCount()) tile.flat = made.meshes[0];
            if (made.meshes[1]->TriangleCount()) tile.steep = made.meshes[1];
            if (made.meshes[2]->TriangleCount()) tile.high = made.meshes[2];
            tiles.push_back(tile);
        }
    return tiles;
}

}  // namespace rr
