#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace rr {

class SceneObject;
class World;
struct Mesh;
class Texture;

// One solid or mesh to draw: stretched, turned and placed (see ShapeMeshes for the solids).
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};  // turns unit-shape normals into world directions (unnormalised)
    glm::vec4 color{1.0f};
    glm::vec3 center{0.0f};  // of the bounding sphere, in the world
    float radius = 0.0f;
    bool unlit = false;
    bool castShadows = true;
    bool drawLast = false;
    float glow = 0.0f;     // 0..1: how much it shines by itself (a brake light's intensity)
    bool pattern = false;  // big untextured pieces get a faint grid so that speed shows
    glm::vec2 uvScale{1.0f};

    bool operator==(const MeshInstance&) const = default;
};

// Every instance of one mesh with one texture (none: null), drawn together.
struct MeshBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Texture> texture;
    std::vector<MeshInstance> instances;

    bool operator==(const MeshBatch&) const = default;
};

struct LightInstance {
    LightKind kind = LightKind::Directional;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // where a directional light shines
    glm::vec3 position{0.0f};
    glm::vec3 color{1.0f};                   // times the intensity
    float range = 10.0f;

    bool operator==(const LightInstance&) const = default;
};

struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};

    bool operator==(const ParticleInstance&) const = default;
};

struct CameraView {
    bool present = false;
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    float nearClip = 0.1f;
    float farClip = 1000.0f;

    bool operator==(const CameraView&) const = default;
};

// Everything the 3D pass draws this frame, read from the world's render models.
struct SceneFrame {
    CameraView camera;
    std::vector<MeshBatch> batches;  // in the order first met
    std::vector<LightInstance> lights;
    std::vector<ParticleInstance> particles;

    // The batch of `mesh` with `texture`, made when first asked for this frame.
    MeshBatch& BatchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Texture>& texture);
    size_t MeshCount() const;
    void Clear();
    // Whether `other` shows the same: camera, solids, lights and particles all as they are here.
    bool SameAs(const SceneFrame& other) const;

private:
    std::map<std::pair<const Mesh*, const Texture*>, size_t> batchIndex_;
};

// Reads the main camera, the visible mesh renderers (grouped by mesh and texture), the lights and the live particles of
// the current world. Transforms go through the parents; an object's scale is the product of
// its own and its ancestors' scales.
class SceneGather {
public:
    static constexpr float kPatternExtent = 6.0f;  // metres: the smallest piece that gets the grid

    static void Gather(const World& world, glm::ivec2 viewport, SceneFrame& frame);
    static CameraView ViewOf(const SceneObject& cameraObject, float fieldOfView, float nearClip, float farClip,
                             glm::ivec2 viewport);
    static MeshInstance InstanceOf(const MeshRenderer& renderer);
    static glm::vec3 WorldScale(const SceneObject& object);
};

}  // namespace rr
