#include "platform/render/MeshRenderer.hpp"

#include <algorithm>

namespace rr {
namespace {
std::vector<MeshRenderer*>& live() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
}  // namespace

void MeshRenderer::OnCreated() { live().push_back(this); }

void MeshRenderer::OnDestroyed() { std::erase(live(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::LiveRenderers() { return live(); }

}  // namespace rr
