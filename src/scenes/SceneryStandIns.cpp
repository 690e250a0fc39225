/*
 * Builds simple models by stretching unit solids and stacking them as coloured parts, and keeps
 * each in a map for the life of the program. A request reduces its seed to a variant, which sets
 * the height, and returns the shared model, made under a lock on first use. The radii are written
 * apart from the models, so a change of size in one must be matched in the other.
 */
#include "scenes/SceneryStandIns.hpp"

#include <cmath>
#include <glm/geometric.hpp>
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
    // Lifts by half the height because the unit solid is centred on its origin.
    for (glm::vec3& p : mesh.positions) p = p * size + foot + glm::vec3(0.0f, 0.5f * size.y, 0.0f);
    // Normals are divided by the size where points are multiplied, which keeps them square to a
    // stretched surface; no component of size may be 0.
    for (glm::vec3& n : mesh.normals) n = glm::normalize(n / size);
    mesh.UpdateBounds();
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

Model MakeModel(const std::string& kind, int variant) {
    const float v = 1.0f + 0.2f * static_cast<float>(variant - 1);  // 0.8, 1, 1.2
    Parts p;
    if (kind == "palm") {
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 7.0f * v, 0.45f}, {0, 0, 0}), kBark);
        // The crown starts at 6.6 and the trunk ends at 7 (both times v), so the trunk runs into
        // it.
        p.Add(Solid(MeshShape::Sphere, glm::vec3(4.5f, 1.2f, 4.5f) * v, {0, 6.6f * v, 0}), kLeaves);
    } else if (kind == "cactus") {
        const glm::vec4 green{0.3f, 0.5f, 0.28f, 1.0f};
        p.Add(Solid(MeshShape::Cylinder, {0.7f, 4.0f * v, 0.7f}, {0, 0, 0}), green);
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 1.6f * v, 0.45f}, {0.8f, 1.5f * v, 0}), green);
        p.Add(Solid(MeshShape::Cylinder, {0.45f, 1.2f * v, 0.45f}, {-0.8f, 2.2f * v, 0}), green);
    } else if (kind == "building") {
        const glm::vec4 walls[] = {{0.7f, 0.68f, 0.64f, 1}, {0.55f, 0.6f, 0.68f, 1}, {0.75f, 0.6f, 0.5f, 1}};
        // Takes the variant itself rather than v: 10, 18 or 26 m tall.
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
    // A new key puts in an empty pointer; should making the model throw, it stays empty and the
    // next request tries again.
    auto& model = made[{kind, variant}];
    if (!model) model = std::make_shared<const Model>(MakeModel(kind, variant));
    return model;
}

float SceneryStandIns::Radius(const std::string& kind) {
    // The roof slab, 12.4 m square, reaches 8.77 m from its centre to a corner.
    if (kind == "building") return 9.0f;
    if (kind == "stand") return 8.0f;
    if (kind == "tree" || kind == "pine" || kind == "palm") return 3.0f;
    if (kind == "rock") return 2.0f;
    return 1.5f;
}

}  // namespace rr
