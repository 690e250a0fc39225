/*
 * Flattens the live scene into a SceneFrame of plain values that can be compared with another
 * frame and drawn without going back to the scene objects. Gather empties the frame, then fills in
 * camera, batches, lights and particles, with InstanceOf working out each renderer's matrices and
 * bounding sphere. The batches share ownership of their meshes and textures, so these live at
 * least as long as the frame holds them.
 */
#include "desktop/SceneGather.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/ShapeMeshes.hpp"
#include "platform/vehicle_kit/BrakeLight.hpp"

namespace rr {
namespace {

// Keeps the sign and holds the size at 1e-6 or more: -2 gives -0.5, and a flat side of 0 gives a
// million instead of infinity.
float SafeInverse(float v) {
    const float mag = std::max(std::abs(v), 1e-6f);
    return (v < 0.0f ? -1.0f : 1.0f) / mag;
}

void GatherParticles(const World& world, std::vector<ParticleInstance>& out) {
    for (ParticleSystem* system : world.FindComponents<ParticleSystem>()) {
        if (!system->Enabled()) continue;
        for (const Particle& p : system->Particles()) {
            if (p.color.a <= 0.0f || p.size <= 0.0f) continue;
            out.push_back({system->WorldPosition(p), p.size, p.color});
        }
    }
}

}  // namespace

// The reference holds until the next new batch, which may move the vector's elements.
MeshBatch& SceneFrame::BatchFor(const std::shared_ptr<const Mesh>& mesh, const std::shared_ptr<const Texture>& texture) {
    // The number offered is the slot the next batch will take; it is stored just when the pair is
    // new. The raw pointers are sound keys because the batch itself keeps both objects alive.
    const auto [found, made] = batchIndex_.try_emplace({mesh.get(), texture.get()}, batches.size());
    if (made) batches.push_back({mesh, texture, {}});
    return batches[found->second];
}

size_t SceneFrame::MeshCount() const {
    size_t n = 0;
    for (const MeshBatch& batch : batches) n += batch.instances.size();
    return n;
}

// Order counts: the same batches met in another order make the frames differ, which costs a redraw
// at worst.
bool SceneFrame::SameAs(const SceneFrame& other) const {
    return camera == other.camera && batches == other.batches && lights == other.lights && particles == other.particles;
}

void SceneFrame::Clear() {
    batches.clear();
    // Has to go together with the batches, or old numbers would point past the end of the empty
    // list.
    batchIndex_.clear();
    lights.clear();
    particles.clear();
    camera = CameraView{};
}

glm::vec3 SceneGather::WorldScale(const SceneObject& object) {
    glm::vec3 scale(1.0f);
    // Multiplied axis by axis, whatever the rotations: (1, 2, 1) under a parent of (3, 1, 1) gives
    // (3, 2, 1).
    for (const SceneObject* o = &object; o; o = o->Parent()) scale *= o->LocalScale();
    return scale;
}

MeshInstance SceneGather::InstanceOf(const MeshRenderer& renderer) {
    const SceneObject& object = renderer.Obj();
    const glm::vec3 extent = WorldScale(object) * renderer.size;
    const glm::mat3 rotation = glm::mat3_cast(object.Rotation());
    MeshInstance m;
    m.model = glm::translate(glm::mat4(1.0f), object.Position()) * glm::mat4(rotation) * glm::scale(glm::mat4(1.0f), extent);
    // The inverse transpose of rotation times scale is the rotation times the inverse scale;
    // normals stay upright on unevenly stretched pieces this way.
    m.normal = rotation * glm::mat3(glm::scale(glm::mat4(1.0f), {SafeInverse(extent.x), SafeInverse(extent.y),
                                                                 SafeInverse(extent.z)}));
    // The unit solids fill -0.5..0.5; a mesh its own bounds.
    glm::vec3 low(-0.5f), high(0.5f);
    if (renderer.mesh) {
        low = renderer.mesh->boundsMin;
        high = renderer.mesh->boundsMax;
    }
    m.center = glm::vec3(m.model * glm::vec4((low + high) * 0.5f, 1.0f));
    // Made positive, as a mirrored piece has a negative extent.
    const glm::vec3 size = glm::abs(extent * (high - low));
    // Half the box's diagonal holds it however it is turned: a 2 x 2 x 1 box has a diagonal of 3
    // and a radius of 1.5.
    m.radius = 0.5f * glm::length(size);
    m.uvScale = renderer.uvScale;
    m.color = renderer.color;
    m.unlit = renderer.unlit;
    m.castShadows = renderer.castShadows;
    m.drawLast = renderer.drawLast;
    m.pattern = std::max({size.x, size.y, size.z}) >= kPatternExtent && !renderer.texture && !renderer.mesh &&
                renderer.shape != MeshShape::Sphere;
    if (const auto* brake = object.GetComponent<BrakeLight>()) m.glow = std::clamp(brake->intensity, 0.0f, 1.0f);
    return m;
}

CameraView SceneGather::ViewOf(const SceneObject& cameraObject, float fieldOfView, float nearClip, float farClip,
                               glm::ivec2 viewport) {
    CameraView view;
    view.present = true;
    view.position = cameraObject.Position();
    const glm::quat rotation = cameraObject.Rotation();
    view.forward = rotation * glm::vec3(0.0f, 0.0f, -1.0f);
    view.view = glm::inverse(glm::translate(glm::mat4(1.0f), view.position) * glm::mat4_cast(rotation));
    view.nearClip = std::max(nearClip, 0.001f);
    // Keeps the depth range from being empty or reversed, which the projection would divide by.
    view.farClip = std::max(farClip, view.nearClip * 2.0f);
    const float aspect = viewport.y > 0 ? float(viewport.x) / float(viewport.y) : 1.0f;
    const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
    view.projection = glm::perspective(fov, aspect, view.nearClip, view.farClip);
    return view;
}

void SceneGather::Gather(const World& world, glm::ivec2 viewport, SceneFrame& frame) {
    frame.Clear();
    if (const Camera* camera = Camera::Main())
        frame.camera = ViewOf(camera->Obj(), camera->fieldOfView, camera->nearClip, camera->farClip, viewport);
    for (const MeshRenderer* renderer : MeshRenderer::LiveRenderers()) {
        if (!renderer->Visible() || renderer->color.a <= 0.0f) continue;
        const std::shared_ptr<const Mesh>& mesh = renderer->mesh ? renderer->mesh : ShapeMeshes::Get(renderer->shape);
        frame.BatchFor(mesh, renderer->texture).instances.push_back(InstanceOf(*renderer));
    }
    for (const Light* light : Light::LiveLights()) {
        // If this leaves no lights at all, the renderer puts in its own soft one.
        if (!light->IsActiveAndEnabled() || light->intensity <= 0.0f) continue;
        LightInstance l;
        l.kind = light->kind;
        l.direction = light->Obj().Forward();
        l.position = light->Obj().Position();
        // With the intensity multiplied in, the colour's length serves as the light's strength
        // later on.
        l.color = light->color * light->intensity;
        l.range = std::max(light->range, 0.01f);
        frame.lights.push_back(l);
    }
    GatherParticles(world, frame.particles);
}

}  // namespace rr
