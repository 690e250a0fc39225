/*
 * Turns the animator's state and time into a camera pose around a car. Pose takes the shot named
 * after the current state, or an orbit when none matches, and places both the camera and its look
 * point in the car's level frame. OnLateFrame applies that pose to this object, while other
 * callers can read it without moving anything.
 */
#include "platform/vehicle_kit/CinematicCamera.hpp"

#include <cmath>

#include "platform/animation/Animator.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {

void CinematicCamera::OnCreated() {
    Instance = this;
    Animator* animator = GetComponent<Animator>();
    animator_ = animator ? animator : &Obj().AddComponent<Animator>();
}

void CinematicCamera::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

CarController* CinematicCamera::Target() const {
    if (CarController* car = target_.Get()) return car;
    return VehicleSceneManager::ActivePlayerVehicle();
}

void CinematicCamera::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (Animator* animator = animator_.Get()) animator->SetController(std::move(controller));
}

const CinematicShot* CinematicCamera::ShotFor(const Animator& animator) const {
    const std::string& state = animator.CurrentStateName();
    // The first match wins when two shots share a state name.
    for (const CinematicShot& shot : shots)
        if (shot.state == state) return &shot;
    return nullptr;
}

bool CinematicCamera::Pose(glm::vec3& position, glm::quat& rotation, float& fieldOfView) const {
    CarController* car = Target();
    if (!car) return false;
    const SceneObject& body = car->Obj();
    // Shots are framed on the car's heading, not its pitch and roll, so they stay level.
    const glm::vec3 f = body.Forward();
    const glm::quat heading = glm::angleAxis(std::atan2(-f.x, -f.z), glm::vec3(0, 1, 0));
    const glm::vec3 origin = body.Position();
    const Animator* animator = animator_.Get();
    const CinematicShot* shot = animator ? ShotFor(*animator) : nullptr;
    glm::vec3 offset;
    glm::vec3 look;
    if (shot) {
        float t = animator->NormalizedTime();
        // A time of 2.25 becomes 0.25, while exactly 1 is kept, so the camera reaches `to`.
        if (t > 1.0f) t -= std::floor(t);  // a looping shot starts over
        offset = glm::mix(shot->from, shot->to, t);
        look = shot->lookAt;
        fieldOfView = shot->fieldOfView;
    } else {
        const float angle = glm::radians(orbitSpeed) * (animator ? animator->StateTime() : 0.0f);
        // Angle 0 is ahead of the car (-Z). At 20 degrees per second, 4.5 s gives 90 degrees,
        // which is its right side. Without an animator it stays ahead.
        offset = glm::vec3(std::sin(angle) * orbitRadius, orbitHeight, -std::cos(angle) * orbitRadius);
        look = glm::vec3(0.0f, 0.8f, 0.0f);
        fieldOfView = orbitFieldOfView;
    }
    position = origin + heading * offset;
    const glm::vec3 dir = origin + heading * look - position;
    // A camera standing on its look point has no direction to normalize, so it takes the car's
    // heading.
    rotation = glm::length(dir) > 1e-4f ? glm::quatLookAt(glm::normalize(dir), glm::vec3(0, 1, 0)) : heading;
    return true;
}

void CinematicCamera::OnLateFrame() {
    glm::vec3 position;
    glm::quat rotation;
    float fov;
    if (Pose(position, rotation, fov)) Obj().SetPositionAndRotation(position, rotation);
}

}  // namespace rr
