#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

#include "platform/core/EngineState.hpp"

#include "platform/core/SceneObject.hpp"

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

void MeshRenderer::OnCreated() { live().push_back(this); }

void MeshRenderer::OnDestroyed() { std::erase(live(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::LiveRenderers() { return live(); }

}  // namespace rr
