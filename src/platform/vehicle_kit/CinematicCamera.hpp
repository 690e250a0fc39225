#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/CinematicShot.hpp"

namespace rr {

class Animator;
class AnimatorController;
class CarController;

// Shots around the car for intros and countdowns, driven by the Animator on its object:
// the animator's state picks the shot (by name) and its progress moves the camera along
// it. A state without a shot orbits the car slowly. Swapping the animator's controller
// swaps the set of shots played. The chase camera in cinematic mode takes this pose; the
// object itself also moves to it every late frame.
class CinematicCamera : public Component {
public:
    static inline thread_local CinematicCamera* Instance = nullptr;

    std::vector<CinematicShot> shots;
    float orbitRadius = 7.0f;
    float orbitHeight = 2.0f;
    float orbitSpeed = 20.0f;  // degrees per second
    float orbitFieldOfView = 55.0f;

    // The car it films; without one, the active player vehicle.
    void SetTarget(CarController* car) { target_ = car; }
    CarController* Target() const;
    Animator* GetAnimator() const { return animator_.Get(); }
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // The camera's pose for the current state now; false when there is no car to film.
    bool Pose(glm::vec3& position, glm::quat& rotation, float& fieldOfView) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateFrame() override;

private:
    const CinematicShot* ShotFor(const Animator& animator) const;

    Weak<CarController> target_;
    Weak<Animator> animator_;
};

}  // namespace rr
