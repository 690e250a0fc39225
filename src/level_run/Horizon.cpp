/*
 * Recentres its object on the main camera in x and z only; without a main camera it stays put.
 */
#include "level_run/Horizon.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"

namespace rr {

void Horizon::Follow() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const glm::vec3 eye = camera->Obj().Position();
    const glm::vec3 here = Obj().Position();
    Obj().SetPosition({eye.x, here.y, eye.z});
}

}  // namespace rr
