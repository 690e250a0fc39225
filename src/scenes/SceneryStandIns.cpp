#include "scenes/SceneryStandIns.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <map>
#include <mutex>

#include "platform/render/Mesh.hpp"
#include "platform/render/Model.hpp"
#include "platform/render/ShapeMeshes.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace rr {
namespace {

// A unit solid stretched to `size` with its bottom centre at `foot`.
Mesh Solid(MeshShape shape, glm::vec3 size, glm::vec3 foot) {
    Mesh mesh = ShapeMeshes::Make(shape);
    for (glm::vec3& p : mesh.positions) p = p * size + foot + glm::vec3(0.0f, 0.5f * size.y, 0.0f);
    for (glm::vec3& n : mesh.normals) n = glm::normalize(n / size);
    mesh.UpdateBounds();
    return mesh;
}

// A cone of `radius` and `height` standing at `foot`, low-poly.
Mesh Cone(float radius, float height, glm::vec3 foot) {
    constexpr int kSides = 8;
    Mesh mesh;
    const glm::vec3 tip = foot + glm::vec3(0.0f, height, 0.0f);
    for (int i = 0; i < kSides; ++i) {
        const float a0 = glm::two_pi<float>() * i / kSides, a1 = glm::two_pi<float>() * (i + 1) / kSides;
        const glm::vec3 p0 = foot + glm::vec3(std::sin(a0), 0.0f, -std::cos(a0)) * radius;
        const glm::vec3 p1 = foot + glm::vec3(std::sin(a1), 0.0f, -std::cos(a1)) * radius;
        const glm::vec3 n = glm::normalize(glm::cross(tip - p0, p1 - p0));
        const auto i0 = mesh.AddVertex(p0, n, {0, 0}), i1 = mesh.AddVertex(p1, n, {1, 0}), i2 = mesh.AddVertex(tip, n, {0.5f, 1});
        mesh.AddTriangle(i0, i2, i1);
    }
    return mesh;
}

struct Parts {
    Model model;
    void Add(const Mesh& mesh, glm::vec4 color, const char* texture = nullptr) {
        model.parts.push_back({std::make_shared<const Mesh>(mesh), texture ? TextureLibrary::Get(texture) : nullptr, color});
    }
};

constexpr glm::vec4 kBark{0.42f, 0.3f, 0.2f, 1.0f};
constexpr glm::vec4 kLeaves{0.25f, 0.52f, 0.2f, 1.0f};
constexpr glm::vec4 kNeedles{0.16f, 0.36f, 0.22f, 1.0f};

Model MakeModel(const std::string& kind, int variant) {
    const float v = 1.0f + 0.2f * static_cast<float>(variant - 1);  // 0.8, 1, 1.2
    Parts p;
    if (kind == "tree") {
        p.Add(Solid(MeshShape::Cylinder, {0.6f, 3.0f * v, 0.6f}, {0, 0, 0}), kBark);
        p.Add(Solid(MeshShape::Sphere, glm::vec3(4.5f, 4.0f, 4.5f) * v, {0, 2.4f * v, 0}), kLeaves);
    } else if (kind == "pine") {
        p.Add(Solid(MeshShape::Cylinder, {0.5f, 2.0f * v, 0.5f}, {0, 0, 0}), kBark);
        p.Add(Cone(2.4f * v, 5.0f * v, {0, 1.5f * v, 0}), kNeedles);
        p.Add(Cone(1.7f * v, 4.0f * v, {0, 4.0f * v, 0}), kNeedles);
    } else if (kind == "palm") {
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 7.0f * v, 0.45f}, {0, 0, 0}), kBark);
        p.Add(Solid(MeshShape::Sphere, glm::vec3(4.5f, 1.2f, 4.5f) * v, {0, 6.6f * v, 0}), kLeaves);
    } else if (kind == "rock") {
        p.Add(Solid(MeshShape::Sphere, glm::vec3(3.2f, 2.0f, 2.6f) * v, {0, -0.4f, 0}), {0.75f, 0.72f, 0.7f, 1.0f}, "rock");
    } else if (kind == "cactus") {
        const glm::vec4 green{0.3f, 0.5f, 0.28f, 1.0f};
        p.Add(Solid(MeshShape::Cylinder, {0.7f, 4.0f * v, 0.7f}, {0, 0, 0}), green);
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 1.6f * v, 0.45f}, {0.8f, 1.5f * v, 0}), green);
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 1.2f * v, 0.45f}, {-0.8f, 2.2f * v, 0}), green);
    } else if (kind == "stand") {
        // A small grandstand: a stepped block on legs with two flags above it.
        const glm::vec4 frame{0.55f, 0.57f, 0.62f, 1.0f};
        p.Add(Solid(MeshShape::Box, {8.0f, 1.5f, 3.0f}, {0, 0, 0}), frame);
        p.Add(Solid(MeshShape::Box, {8.0f, 1.5f, 2.0f}, {0, 1.5f, 0.5f}), {0.85f, 0.2f, 0.15f, 1.0f});
        p.Add(Solid(MeshShape::Box, {8.0f, 1.5f, 1.0f}, {0, 3.0f, 1.0f}), {0.95f, 0.95f, 0.95f, 1.0f});
        for (float x : {-3.8f, 3.8f}) {
            p.Add(Solid(MeshShape::Cylinder, {0.15f, 6.5f, 0.15f}, {x, 0, 1.4f}), frame);
            p.Add(Solid(MeshShape::Box, {1.6f, 1.0f, 0.05f}, {x + 0.8f, 5.4f, 1.4f}),
                  variant == 0 ? glm::vec4(0.95f, 0.75f, 0.1f, 1.0f) : glm::vec4(0.15f, 0.35f, 0.85f, 1.0f));
        }
    } else if (kind == "building") {
        const glm::vec4 walls[] = {{0.7f, 0.68f, 0.64f, 1}, {0.55f, 0.6f, 0.68f, 1}, {0.75f, 0.6f, 0.5f, 1}};
        p.Add(Solid(MeshShape::Box, glm::vec3(12.0f, 10.0f + 8.0f * static_cast<float>(variant), 12.0f), {0, 0, 0}),
              walls[variant % 3]);
        p.Add(Solid(MeshShape::Box, {12.4f, 0.6f, 12.4f}, {0, 10.0f + 8.0f * static_cast<float>(variant), 0}),
              {0.3f, 0.3f, 0.32f, 1.0f});
    }
    p.model.name = kind;
    return p.model;
}

}  // namespace

std::shared_ptr<const Model> SceneryStandIns::Make(const std::string& kind, unsigned seed) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const Model>> made;
    const int variant = static_cast<int>(seed % kVariants);
    std::lock_guard lock(mutex);
    auto& model = made[{kind, variant}];
    if (!model) model = std::make_shared<const Model>(MakeModel(kind, variant));
    return model;
}

float SceneryStandIns::Radius(const std::string& kind) {
    if (kind == "building") return 9.0f;
    if (kind == "stand") return 4.5f;
    if (kind == "tree" || kind == "palm") return 3.0f;
    if (kind == "rock") return 2.5f;
    return 2.0f;
}

}  // namespace rr
