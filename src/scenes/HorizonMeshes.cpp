#include "scenes/HorizonMeshes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <stb/stb_perlin.h>

#include "platform/render/Mesh.hpp"
#include "platform/render/ShapeMeshes.hpp"

namespace rr {
namespace {

// How far towards the fog's colour the mountains are painted (the fog adds more by distance).
constexpr float kTowardsFog = 0.15f;

float RidgeNoise(float angle, float scale, unsigned seed) {
    const float x = std::cos(angle) * scale, z = std::sin(angle) * scale;
    return 0.5f + 0.5f * stb_perlin_noise3_seed(x, z, 0.5f, 0, 0, 0, static_cast<int>(seed & 0x7fffffff));
}

void AddFace(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto i0 = mesh.AddVertex(a, n, {0, 0}, color), i1 = mesh.AddVertex(b, n, {1, 0}, color),
               i2 = mesh.AddVertex(c, n, {0, 1}, color);
    mesh.AddTriangle(i0, i1, i2);
}

}  // namespace

std::shared_ptr<const Mesh> HorizonMeshes::Mountains(const LevelTheme& theme, glm::vec3 fog, float radius,
                                                     float depth, unsigned seed) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Mountains";
    const glm::vec3 body = glm::mix(theme.mountainColor, fog, kTowardsFog);
    const glm::vec3 top = theme.snowCaps ? glm::mix(glm::vec3(0.95f, 0.96f, 1.0f), fog, kTowardsFog * 0.5f)
                                         : glm::mix(body, fog, 0.25f);
    // Three rings of points: the foot, a shoulder and the ridge, each a little farther out.
    auto ring = [&](int i, int row) {
        const float angle = glm::two_pi<float>() * static_cast<float>(i % kRidgeSegments) / kRidgeSegments;
        const float peak = theme.mountains * (0.25f + 0.75f * RidgeNoise(angle, 3.0f, seed) * RidgeNoise(angle, 9.0f, seed + 5u));
        const float r = radius + (row == 0 ? 0.0f : row == 1 ? 60.0f : 130.0f);
        const float y = row == 0 ? -depth : row == 1 ? peak * (0.45f + 0.2f * RidgeNoise(angle, 17.0f, seed + 9u)) : peak;
        return glm::vec3(std::sin(angle) * r, y, -std::cos(angle) * r);
    };
    for (int i = 0; i < kRidgeSegments; ++i)
        for (int row = 0; row < 2; ++row) {
            const glm::vec3 a = ring(i, row), b = ring(i + 1, row), c = ring(i + 1, row + 1), d = ring(i, row + 1);
            const glm::vec4 color(row == 0 ? body : glm::mix(body, top, 0.6f), 1.0f);
            // Facing in, towards the viewer at the centre.
            AddFace(*mesh, a, c, d, color);
            AddFace(*mesh, a, b, c, glm::vec4(row == 1 ? top : body, 1.0f));
        }
    return mesh;
}

namespace {

std::shared_ptr<const Mesh> MakeCloud(unsigned seed, int segments) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Cloud";
    // Far off and unlit, a lump shows only its outline: at the usual segments its edge is
    // within a pixel of a round one's, for a third of a full sphere's triangles.
    const Mesh lump = ShapeMeshes::MakeSphere(segments);
    constexpr int kLumps = 4;
    for (int i = 0; i < kLumps; ++i) {
        const float t = static_cast<float>(i) / (kLumps - 1) - 0.5f;
        const float wobble = RidgeNoise(static_cast<float>(i) * 1.7f, 2.0f, seed);
        const glm::vec3 scale{0.45f + 0.2f * wobble, 0.35f + 0.25f * (1.0f - std::abs(t)), 0.5f};
        const glm::vec3 offset{t * 0.6f, 0.1f * wobble, (wobble - 0.5f) * 0.3f};
        Mesh part = lump;
        for (glm::vec3& p : part.positions) p = p * scale + offset;
        for (glm::vec3& n : part.normals) n = glm::normalize(n / scale);
        mesh->Append(part);
    }
    mesh->UpdateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<const Mesh> HorizonMeshes::Cloud(unsigned seed, int segments) {
    // Every level's sky shows the same few clouds: each is made once for the process (it
    // was a twentieth of bringing a short level in), and never changes.
    static std::mutex guard;
    static std::map<std::pair<unsigned, int>, std::shared_ptr<const Mesh>> made;
    segments = std::max(segments, 4);
    const std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<const Mesh>& cloud = made[{seed, segments}];
    if (!cloud) cloud = MakeCloud(seed, segments);
    return cloud;
}

}  // namespace rr
