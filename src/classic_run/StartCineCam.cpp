#include "classic_run/StartCineCam.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {

// No log line per step: fifty lines a second through the whole intro would bury the log.
void StartCineCam::OnPhysicsStep() {
    SetPosition = true;
    SetTargetPosition();
}

void StartCineCam::SetTargetPosition() {
    const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) return;
    SceneObject& rig = Obj();
    // The rig's own pitch and roll as the scene set them: read back every step, a half
    // turn would come out as pitch and roll of 180 degrees and the rig would flip over.
    if (!tilt_) tilt_ = glm::eulerAngles(rig.Rotation());
    const glm::vec3 own = *tilt_;
    // The car's heading as a yaw (its forward is -z turned by the yaw), turned half round.
    const glm::vec3 forward = car->Obj().Forward();
    const float yaw = std::atan2(-forward.x, -forward.z) + glm::pi<float>();
    rig.SetRotation(glm::quat(glm::vec3(own.x, yaw, own.z)));
    targetPosition = car->Obj().Position();
    rig.SetPosition(targetPosition);
}

}  // namespace rr
