/*
 * Keeps a list of created cameras in the current engine state, filled and emptied by the lifetime
 * hooks, and scans it for the one to draw through.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>

#include "platform/core/EngineState.hpp"

#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {
struct LiveCameras {
    std::vector<Camera*> cameras;
};

std::vector<Camera*>& live() { return EngineState::Current().Get<LiveCameras>().cameras; }
}  // namespace

void Camera::OnCreated() { live().push_back(this); }

void Camera::OnDestroyed() { std::erase(live(), this); }

const std::vector<Camera*>& Camera::LiveCameras() { return live(); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    // With >= a later camera replaces an earlier one of equal depth: depths 0, 2, 2 pick the
    // third.
    for (Camera* camera : live())
        if (camera->IsActiveAndEnabled() && (!best || camera->depth >= best->depth)) best = camera;
    return best;
}

}  // namespace rr
