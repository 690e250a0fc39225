/*
 * Puts mesh renderers on objects and keeps the list of those that exist. Each component enters the
 * list in OnCreated and leaves it in OnDestroyed, and the list holds plain pointers that own
 * nothing. It lives in the current EngineState, so LiveRenderers answers for that state alone.
 */
#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

#include "platform/core/EngineState.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace rr {
namespace {
struct LiveMeshRenderers {
    std::vector<MeshRenderer*> renderers;
};

std::vector<MeshRenderer*>& live() { return EngineState::Current().Get<LiveMeshRenderers>().renderers; }
}  // namespace

MeshRenderer& MeshRenderer::AddTo(SceneObject& object, MeshShape shape, glm::vec3 size, glm::vec4 color) {
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.size = size;
    mesh.color = color;
    return mesh;
}

MeshRenderer& MeshRenderer::AddMesh(SceneObject& object, std::shared_ptr<const Mesh> mesh, glm::vec4 color,
                                    std::shared_ptr<const Texture> texture) {
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.texture = std::move(texture);
    renderer.size = glm::vec3(1.0f);
    renderer.color = color;
    return renderer;
}

void MeshRenderer::OnCreated() { live().push_back(this); }

// Removes by value and closes the gap, so the others keep their order; an iterator held over the
// list does not survive this.
void MeshRenderer::OnDestroyed() { std::erase(live(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::LiveRenderers() { return live(); }

}  // namespace rr
