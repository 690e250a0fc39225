#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {
std::vector<MeshRenderer*>& live() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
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
