#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {
std::vector<Camera*>& live() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnCreated() { live().push_back(this); }

void Camera::OnDestroyed() { std::erase(live(), this); }

const std::vector<Camera*>& Camera::LiveCameras() { return live(); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* camera : live())
        if (camera->IsActiveAndEnabled() && (!best || camera->depth >= best->depth)) best = camera;
    return best;
}

}  // namespace rr
