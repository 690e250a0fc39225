#include "scenes/TrackMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshMaker.hpp"

namespace rr {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
// The strips bend at least every this many degrees and metres: smooth to the eye, and far
// finer than the turn's collider segments.
constexpr float kStripDegrees = 2.0f;
constexpr float kStripMetres = 2.0f;
constexpr int kMaxStripSteps = 600;
// Sides and undersides, a shade darker than the top, sampling the plain middle of a lane.
constexpr glm::vec4 kSideShade{0.78f, 0.78f, 0.78f, 1.0f};
constexpr float kPlainU = 0.25f;
// A guard rail's kerb and beam, as shares of its height, and its posts.
constexpr float kKerbShare = 0.2f;
constexpr float kBeamFrom = 0.5f;
constexpr float kPostSpacing = 4.0f;
constexpr glm::vec4 kPostShade{0.45f, 0.45f, 0.47f, 1.0f};

// A four-cornered face wound so that it looks along `outward`.
void Face(Mesh& mesh, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec3 (&n)[4], glm::vec4 color,
          glm::vec3 outward) {
    std::uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = mesh.AddVertex(p[k], n[k], uv[k], color);
    const glm::vec3 facing = glm::cross(p[1] - p[0], p[2] - p[0]) + glm::cross(p[2] - p[0], p[3] - p[0]);
    if (glm::dot(facing, outward) >= 0.0f)
        mesh.AddQuad(i[0], i[1], i[2], i[3]);
    else
        mesh.AddQuad(i[0], i[3], i[2], i[1]);
}

void FlatFace(Mesh& mesh, const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], glm::vec3 normal, glm::vec4 color) {
    Face(mesh, p, uv, {normal, normal, normal, normal}, color, normal);
}

// One cross-section of a strip: its four corners (left/right, top/bottom) and its frame.
struct Section {
    glm::vec3 topLeft, topRight, bottomLeft, bottomRight;
    glm::vec3 up, right;
    float v = 0.0f;
};

// Joins consecutive sections into a closed strip (top, bottom, both sides, and both ends).
Mesh Sweep(const std::vector<Section>& sections, const char* name) {
    Mesh mesh;
    mesh.name = name;
    const glm::vec4 white(1.0f);
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section &a = sections[k], &b = sections[k + 1];
        Face(mesh, {a.topLeft, a.topRight, b.topRight, b.topLeft}, {{0, a.v}, {1, a.v}, {1, b.v}, {0, b.v}},
             {a.up, a.up, b.up, b.up}, white, a.up + b.up);
        Face(mesh, {a.bottomLeft, a.bottomRight, b.bottomRight, b.bottomLeft},
             {{kPlainU, a.v}, {kPlainU, a.v}, {kPlainU, b.v}, {kPlainU, b.v}}, {-kUp, -kUp, -kUp, -kUp}, kSideShade, -kUp);
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 at = s < 0 ? a.topLeft : a.topRight, ab = s < 0 ? a.bottomLeft : a.bottomRight;
            const glm::vec3 bt = s < 0 ? b.topLeft : b.topRight, bb = s < 0 ? b.bottomLeft : b.bottomRight;
            const glm::vec3 na = a.right * s, nb = b.right * s;
            Face(mesh, {ab, at, bt, bb}, {{kPlainU, a.v}, {kPlainU, a.v}, {kPlainU, b.v}, {kPlainU, b.v}}, {na, na, nb, nb},
                 kSideShade, na + nb);
        }
    }
    if (sections.size() >= 2) {
        const Section &first = sections.front(), &last = sections.back();
        const glm::vec3 back = glm::normalize((first.topLeft + first.topRight) - (sections[1].topLeft + sections[1].topRight));
        const glm::vec3 ahead = glm::normalize((last.topLeft + last.topRight) -
                                               (sections[sections.size() - 2].topLeft + sections[sections.size() - 2].topRight));
        const glm::vec2 plain[4] = {{kPlainU, first.v}, {kPlainU, first.v}, {kPlainU, first.v}, {kPlainU, first.v}};
        FlatFace(mesh, {first.bottomLeft, first.topLeft, first.topRight, first.bottomRight}, plain, back, kSideShade);
        const glm::vec2 plainEnd[4] = {{kPlainU, last.v}, {kPlainU, last.v}, {kPlainU, last.v}, {kPlainU, last.v}};
        FlatFace(mesh, {last.bottomLeft, last.topLeft, last.topRight, last.bottomRight}, plainEnd, ahead, kSideShade);
    }
    return mesh;
}

// A post standing between a guard rail's kerb and beam at a section.
Mesh Post(const Section& s) {
    const glm::vec3 foot = 0.5f * (s.bottomLeft + s.bottomRight);
    const glm::vec3 height = 0.5f * ((s.topLeft - s.bottomLeft) + (s.topRight - s.bottomRight));
    const glm::vec3 across = glm::normalize(s.bottomRight - s.bottomLeft);
    const glm::vec3 along = glm::cross(across, glm::normalize(height));
    const glm::mat4 place(glm::vec4(across, 0), glm::vec4(height * (kBeamFrom - kKerbShare), 0), glm::vec4(along, 0),
                          glm::vec4(foot + height * kKerbShare, 1));
    Mesh box = MeshMaker::Box({-0.07f, 0, -0.07f}, {0.07f, 1, 0.07f}, kPostShade);
    // Its ends are hidden under the beam and on the kerb: four sides are enough.
    std::vector<std::uint32_t> sides;
    for (size_t i = 0; i + 2 < box.indices.size(); i += 3)
        if (std::abs(box.normals[box.indices[i]].y) < 0.5f) sides.insert(sides.end(), box.indices.begin() + i, box.indices.begin() + i + 3);
    box.indices = std::move(sides);
    Mesh post = MeshMaker::Transformed(std::move(box), place);
    // The plain part of the kerb's tile, so the post wears the rail's colour without stripes.
    for (glm::vec2& uv : post.uvs) uv = {kPlainU, 0.75f};
    return post;
}

// A guard rail over a rail's sections (each the whole rail's box there): a low kerb along
// the road's edge and a beam along the top, both in the kerb's stripes, and plain posts
// between them every kPostSpacing metres. The rail's outline (top, bottom, ends) is the box's.
Mesh GuardRail(const std::vector<Section>& sections, const char* name) {
    const auto band = [&](float from, float to) {
        std::vector<Section> part = sections;
        for (size_t k = 0; k < part.size(); ++k) {
            const Section& s = sections[k];
            const glm::vec3 left = s.topLeft - s.bottomLeft, right = s.topRight - s.bottomRight;
            part[k].bottomLeft = s.bottomLeft + left * from;
            part[k].bottomRight = s.bottomRight + right * from;
            part[k].topLeft = s.bottomLeft + left * to;
            part[k].topRight = s.bottomRight + right * to;
        }
        Mesh mesh = Sweep(part, name);
        MeshMaker::Paint(mesh, glm::vec4(1.0f));
        return mesh;
    };
    Mesh rail = band(0.0f, kKerbShare);
    rail.Append(band(kBeamFrom, 1.0f));
    const auto foot = [](const Section& s) { return 0.5f * (s.bottomLeft + s.bottomRight); };
    float travelled = 0.0f, nextPost = 0.5f * kPostSpacing;
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section &a = sections[k], &b = sections[k + 1];
        const float run = glm::length(foot(b) - foot(a));
        for (; run > 0.0f && nextPost <= travelled + run; nextPost += kPostSpacing) {
            const float t = (nextPost - travelled) / run;
            Section at = a;
            at.bottomLeft = glm::mix(a.bottomLeft, b.bottomLeft, t);
            at.bottomRight = glm::mix(a.bottomRight, b.bottomRight, t);
            at.topLeft = glm::mix(a.topLeft, b.topLeft, t);
            at.topRight = glm::mix(a.topRight, b.topRight, t);
            rail.Append(Post(at));
        }
        travelled += run;
    }
    return rail;
}

// The road's frame at a place of a piece: up out of its surface, right across it.
void FrameAt(const TrackLayout& layout, int piece, float along, float half, glm::vec3& up, glm::vec3& right) {
    const float length = layout.PieceLength(piece);
    const float step = std::min(0.5f, length * 0.5f);
    const float a = std::max(0.0f, along - step), b = std::min(length, along + step);
    const glm::vec3 forward = layout.At(piece, b).position - layout.At(piece, a).position;
    right = glm::normalize(layout.At(piece, along, half).position - layout.At(piece, along, -half).position);
    up = glm::normalize(glm::cross(right, forward));
}

}  // namespace

std::shared_ptr<const Mesh> TrackMeshes::Slab(glm::vec3 size, float distance) {
    const glm::vec3 h = size * 0.5f;
    const float v0 = distance / kRoadTile, v1 = (distance + size.z) / kRoadTile;
    // Back (+Z) to front (-Z), as the track runs.
    Section back{{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, kUp, {1, 0, 0}, v0};
    Section front{{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, kUp, {1, 0, 0}, v1};
    auto mesh = std::make_shared<Mesh>(Sweep({back, front}, "RoadSlab"));
    return mesh;
}

int TrackMeshes::TurnSteps(const TrackLayout& layout, int piece) {
    const LevelFile::Piece& p = layout.Level().track.at(static_cast<size_t>(piece));
    const float length = layout.PieceLength(piece);
    const int steps = std::max({2, int(std::ceil(std::abs(p.angle) / kStripDegrees)), int(std::ceil(length / kStripMetres))});
    return std::min(steps, kMaxStripSteps);
}

std::shared_ptr<const Mesh> TrackMeshes::TurnRoad(const TrackLayout& layout, int piece, glm::vec3 origin) {
    const LevelFile::Piece& p = layout.Level().track.at(static_cast<size_t>(piece));
    const float length = layout.PieceLength(piece), half = p.width * 0.5f, start = layout.DistanceTo(piece);
    const int steps = TurnSteps(layout, piece);
    std::vector<Section> sections;
    for (int k = 0; k <= steps; ++k) {
        const float along = length * float(k) / float(steps);
        Section s;
        s.topLeft = layout.At(piece, along, -half).position - origin;
        s.topRight = layout.At(piece, along, half).position - origin;
        // As the collider segments: the underside straight below the top.
        s.bottomLeft = s.topLeft - kUp * TrackLayout::kRoadThickness;
        s.bottomRight = s.topRight - kUp * TrackLayout::kRoadThickness;
        FrameAt(layout, piece, along, half, s.up, s.right);
        s.v = (start + along) / kRoadTile;
        sections.push_back(s);
    }
    return std::make_shared<Mesh>(Sweep(sections, "TurnRoad"));
}

std::shared_ptr<const Mesh> TrackMeshes::TurnRail(const TrackLayout& layout, int piece, float side, glm::vec3 origin) {
    const LevelFile::Piece& p = layout.Level().track.at(static_cast<size_t>(piece));
    const float length = layout.PieceLength(piece), half = p.width * 0.5f, start = layout.DistanceTo(piece);
    const float inner = side * half, outer = side * (half + TrackLayout::kRailWidth);
    const int steps = TurnSteps(layout, piece);
    std::vector<Section> sections;
    for (int k = 0; k <= steps; ++k) {
        const float along = length * float(k) / float(steps);
        Section s;
        FrameAt(layout, piece, along, half, s.up, s.right);
        // Upright but for the bank (as a straight piece's rails stand), so that the ends meet
        // the rails beside them on a climbing turn too.
        const glm::vec3 upright = glm::normalize(kUp - glm::dot(kUp, s.right) * s.right);
        const glm::vec3 in = layout.At(piece, along, inner).position - origin;
        const glm::vec3 out = layout.At(piece, along, outer).position - origin;
        const glm::vec3 left = side < 0 ? out : in, right = side < 0 ? in : out;
        s.bottomLeft = left;
        s.bottomRight = right;
        s.topLeft = left + upright * TrackLayout::kRailHeight;
        s.topRight = right + upright * TrackLayout::kRailHeight;
        s.v = (start + along) / kRailTile;
        sections.push_back(s);
    }
    return std::make_shared<Mesh>(GuardRail(sections, "TurnRail"));
}

float TrackMeshes::RailLength(float length) { return kPostSpacing * std::max(1.0f, std::round(length / kPostSpacing)); }

std::shared_ptr<const Mesh> TrackMeshes::Rail(glm::vec3 size) {
    const glm::vec3 h(size.x * 0.5f, size.y * 0.5f, RailLength(size.z) * 0.5f);
    const std::string key = "rail " + std::to_string(size.x) + ' ' + std::to_string(size.y) + ' ' + std::to_string(h.z);
    return MeshCache::Get(key, [&] {
        Section back{{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, kUp, {1, 0, 0}, 0.0f};
        Section front{{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, kUp, {1, 0, 0}, 2.0f * h.z / kRailTile};
        return GuardRail({back, front}, "Rail");
    });
}

}  // namespace rr
