/*
 * Builds scenery meshes in code. A request names a kind and a seed, the seed is reduced to a
 * variant, and the mesh cache hands back that variant's mesh or has Build make it. Build starts a
 * fresh random sequence for the variant and passes it on to recipes that vary, which join lathed,
 * boxed and flat shapes into one mesh. Because the cached mesh is shared, its key must name
 * everything a recipe depends on.
 */
#include "scenes/SceneryModels.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <stb/stb_perlin.h>
#include <stdexcept>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshCache.hpp"
#include "platform/render/MeshMaker.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace rr {
namespace {

using Piece = SceneryModels::Piece;

// Small and repeatable: the same seed makes the same model on every machine.
class Dice {
public:
    // The multiply spreads neighbouring seeds such as 1 and 2 far apart; unsigned overflow simply
    // wraps.
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Between(float lo, float hi) {
        // Every draw advances the state, so adding a draw to a recipe changes all the measures
        // drawn after it.
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones of such a generator, and keeps 24, which a
        // float holds exactly: a state of 2^31 gives 0.5, halfway from lo to hi.
        return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
    }

private:
    std::uint32_t state_;
};

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

glm::vec4 Shade(glm::vec4 c, float by) { return glm::vec4(glm::vec3(c) * by, c.a); }

// Pushes each vertex in or out along its direction from `centre` by noise of its position, so
// faces that share a corner still share it after the push.
void Roughen(Mesh& mesh, glm::vec3 centre, float amount, float frequency, int seed) {
    for (glm::vec3& p : mesh.positions) {
        const glm::vec3 q = p * frequency;
        const float n = stb_perlin_noise3_seed(q.x, q.y, q.z, 0, 0, 0, seed);
        const glm::vec3 out = p - centre;
        // A vertex exactly at the centre has no direction, and normalizing it would give NaN.
        if (glm::length(out) > 0.0f) p += glm::normalize(out) * (n * amount);
    }
}

// The profile pairs distance from the axis with height; starting and ending at distance 0 closes
// the bottom and the top.
Mesh Trunk(float height, float radius, glm::vec4 bark) {
    return MeshMaker::Lathe({{0, 0}, {radius, 0}, {radius * 0.7f, height}, {0, height}}, 7, bark);
}

Mesh Pine(Dice& dice) {
    const float height = dice.Between(6.0f, 9.0f);
    const glm::vec4 needles = Rgb(0.13f, dice.Between(0.33f, 0.42f), 0.16f);
    Mesh tree = Trunk(height * 0.35f, 0.22f, Rgb(0.36f, 0.24f, 0.14f));
    // Three tiers, each narrower and higher, overlapping the one below.
    float base = height * 0.2f, radius = height * 0.3f;
    // At a height of 8 the tiers span about 1.6 to 5.1, 3.5 to 6.0 and 4.9 to 8.0. Each starts
    // 0.55 of the way up the one before, and the last takes all that is left, so its tip lands on
    // the full height.
    for (int tier = 0; tier < 3; ++tier) {
        const float tall = (height - base) * (tier == 2 ? 1.0f : 0.55f);
        Mesh cone = MeshMaker::Lathe({{0, base}, {radius, base}, {radius * 0.6f, base + tall * 0.25f}, {0, base + tall}}, 9,
                                     Shade(needles, 1.0f + 0.08f * float(tier)));
        tree.Append(cone);
        base += tall * 0.55f;
        radius *= 0.72f;
    }
    return MeshMaker::Faceted(tree);
}

Mesh RoundCrown(glm::vec3 centre, float radius, glm::vec4 leaves, int rings) {
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        const float a = glm::pi<float>() * (float(i) / float(rings) - 0.5f);
        profile.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    // The cosine of a quarter turn is not quite 0 in floats, so the poles are set to the axis
    // exactly.
    profile.front().x = profile.back().x = 0.0f;
    return MeshMaker::Transformed(MeshMaker::Lathe(profile, 10, leaves), glm::translate(glm::mat4(1.0f), centre));
}

Mesh Broadleaf(Dice& dice, int seed) {
    const float height = dice.Between(5.0f, 7.0f);
    const glm::vec4 leaves = Rgb(dice.Between(0.2f, 0.3f), dice.Between(0.45f, 0.55f), 0.18f);
    Mesh tree = Trunk(height * 0.55f, 0.25f, Rgb(0.4f, 0.28f, 0.17f));
    const float r = height * 0.3f;
    // With a height of 6, r is 1.8 and the main crown reaches down to 2.4, so the trunk, 3.3 tall,
    // ends inside it.
    Mesh crown = RoundCrown({0, height - r, 0}, r, leaves, 6);
    crown.Append(RoundCrown({r * 0.55f, height - r * 1.35f, r * 0.2f}, r * 0.65f, Shade(leaves, 0.9f), 5));
    crown.Append(RoundCrown({-r * 0.45f, height - r * 1.3f, -r * 0.35f}, r * 0.6f, Shade(leaves, 1.1f), 5));
    // Done on all three balls together and before the trunk joins them, so the trunk stays
    // straight.
    Roughen(crown, {0, height - r, 0}, r * 0.18f, 0.9f, seed);
    tree.Append(crown);
    return MeshMaker::Faceted(tree);
}

Mesh Rock(Dice& dice, int seed) {
    const float size = dice.Between(1.5f, 3.0f);
    Mesh rock = RoundCrown({0, 0, 0}, size * 0.5f, Rgb(0.62f, 0.6f, 0.57f), 6);
    // Dividing the frequency by the size gives large and small rocks about as many lumps across.
    Roughen(rock, {0, 0, 0}, size * 0.22f, 1.7f / size, seed);
    // Squat, a little longer than wide, and sunk a fifth into the ground.
    const glm::vec3 stretch(dice.Between(1.0f, 1.3f), dice.Between(0.55f, 0.8f), 1.0f);
    // Applied from right to left: stretch, turn, then lift. The lift is 0.6 of the half height,
    // e.g. a half height of 0.7 puts the centre at 0.42 and the bottom at -0.28, a fifth of the
    // full 1.4.
    MeshMaker::Transform(rock, glm::translate(glm::mat4(1.0f), {0, size * 0.5f * stretch.y * 0.6f, 0}) *
                                   glm::rotate(glm::mat4(1.0f), dice.Between(0.0f, 6.28f), {0, 1, 0}) *
                                   glm::scale(glm::mat4(1.0f), stretch));
    Mesh faceted = MeshMaker::Faceted(rock);
    // The rock texture's grain, laid from the side.
    for (size_t i = 0; i < faceted.positions.size(); ++i)
        faceted.uvs[i] = glm::vec2(faceted.positions[i].x + faceted.positions[i].z, faceted.positions[i].y) * 0.5f;
    return faceted;
}

Mesh Banner(glm::vec3 foot, float poleHeight, glm::vec4 cloth) {
    Mesh flag = MeshMaker::Transformed(MeshMaker::Lathe({{0, 0}, {0.05f, 0}, {0.04f, poleHeight}, {0, poleHeight}}, 6,
                                                        Rgb(0.85f, 0.85f, 0.88f)),
                                       glm::translate(glm::mat4(1.0f), foot));
    const glm::vec3 top = foot + glm::vec3(0.04f, poleHeight - 0.1f, 0);
    // Blown out along +X with a kink, so it reads as cloth rather than a board.
    const glm::vec3 mid = top + glm::vec3(0.8f, -0.1f, 0.15f), end = top + glm::vec3(1.6f, -0.25f, 0);
    const glm::vec3 drop(0, -0.9f, 0);
    flag.Append(MeshMaker::Quad(top + drop, mid + drop, mid, top, cloth, true));
    // Starts from the edge where the first half ends, so no gap opens at the kink.
    flag.Append(MeshMaker::Quad(mid + drop, end + drop, end, mid, Shade(cloth, 0.85f), true));
    return flag;
}

glm::vec4 FlagColour(std::uint32_t seed, int i) {
    static const glm::vec4 colours[] = {Rgb(0.9f, 0.15f, 0.1f), Rgb(1.0f, 0.8f, 0.1f), Rgb(0.15f, 0.4f, 0.9f),
                                        Rgb(0.95f, 0.95f, 0.95f), Rgb(0.2f, 0.7f, 0.3f)};
    // Wraps round the five colours: seed 3 with i 4 gives 7 % 5 = 2, the blue.
    return colours[(seed + std::uint32_t(i)) % 5];
}

Mesh Stand(std::uint32_t seed) {
    constexpr float width = 14.0f, depth = 7.0f, rows = 6.0f, rowHeight = 0.6f;
    const glm::vec4 concrete = Rgb(0.7f, 0.7f, 0.68f), steel = Rgb(0.55f, 0.57f, 0.6f);
    Mesh stand;
    // Stepped rows rising away from the track (+Z), each with a band of seats.
    for (int row = 0; row < int(rows); ++row) {
        const float z0 = -depth * 0.5f + depth * float(row) / rows, y = rowHeight * float(row + 1);
        // Each box runs from the ground to the back of the stand, so the taller ones behind leave
        // a step about 1.17 m deep of the one in front. The first row is 0.6 high, the sixth 3.6.
        stand.Append(MeshMaker::Box({-width * 0.5f, 0, z0}, {width * 0.5f, y, depth * 0.5f}, concrete));
        stand.Append(MeshMaker::Box({-width * 0.5f + 0.2f, y, z0 + 0.15f}, {width * 0.5f - 0.2f, y + 0.25f, z0 + 0.55f},
                                    FlagColour(seed, row)));
    }
    // A roof on posts at the back and front corners.
    const float roofY = rowHeight * rows + 2.6f;
    for (float x : {-width * 0.5f + 0.2f, width * 0.5f - 0.2f})
        for (float z : {-depth * 0.5f + 0.4f, depth * 0.5f - 0.2f})
            stand.Append(MeshMaker::Box({x - 0.12f, 0, z - 0.12f}, {x + 0.12f, roofY, z + 0.12f}, steel));
    stand.Append(MeshMaker::Box({-width * 0.5f - 0.3f, roofY, -depth * 0.5f}, {width * 0.5f + 0.3f, roofY + 0.2f, depth * 0.5f + 0.2f},
                                Rgb(0.85f, 0.86f, 0.9f)));
    // Spreads the flags from x = -6 to 6 in steps of 4, standing on the roof's upper face.
    for (int i = 0; i < 4; ++i)
        stand.Append(Banner({-width * 0.5f + 1.0f + float(i) * (width - 2.0f) / 3.0f, roofY + 0.2f, 0}, 2.5f, FlagColour(seed, i + 2)));
    return stand;
}

Mesh Flag(std::uint32_t seed) { return Banner({0, 0, 0}, 5.0f, FlagColour(seed, 0)); }

// A kind that matches no name becomes a flag, so Make checks the kind first; a new kind needs a
// branch here as well as an entry in Kinds.
Mesh Build(const std::string& kind, std::uint32_t variant) {
    Dice dice(variant + 1);
    const int seed = int(variant) + 7;
    Mesh mesh = kind == "pine"   ? Pine(dice)
                : kind == "tree" ? Broadleaf(dice, seed)
                : kind == "rock" ? Rock(dice, seed)
                : kind == "stand" ? Stand(variant)
                                  : Flag(variant);
    mesh.name = kind + std::to_string(variant);
    mesh.UpdateBounds();
    return mesh;
}

}  // namespace

const std::vector<std::string>& SceneryModels::Kinds() {
    static const std::vector<std::string> kinds{"pine", "tree", "rock", "stand", "flag"};
    return kinds;
}

bool SceneryModels::Known(const std::string& kind) {
    return std::find(Kinds().begin(), Kinds().end(), kind) != Kinds().end();
}

SceneryModels::Piece SceneryModels::Make(const std::string& kind, std::uint32_t seed) {
    if (!Known(kind)) throw std::invalid_argument("unknown scenery model \"" + kind + "\" (pine, tree, rock, stand or flag)");
    const std::uint32_t variant = seed % kVariants;
    Piece piece;
    // Seeds 2 and 6 both give variant 2 and share one mesh.
    piece.mesh = MeshCache::Get("scenery " + kind + " " + std::to_string(variant), [&] { return Build(kind, variant); });
    if (kind == "rock") piece.texture = TextureLibrary::Get("rock");
    return piece;
}

MeshRenderer& SceneryModels::AddTo(SceneObject& object, const std::string& kind, std::uint32_t seed) {
    // An unknown kind throws here, before the object is changed.
    const Piece piece = Make(kind, seed);
    return MeshRenderer::AddMesh(object, piece.mesh, glm::vec4(1.0f), piece.texture);
}

}  // namespace rr
