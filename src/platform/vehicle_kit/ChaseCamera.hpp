#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/CameraMode.hpp"

namespace rr {

class CarController;
class CinematicCamera;

// The camera that follows the player's car. Its object is the camera: every late frame it
// moves it for the current mode, smoothly, in scaled time (so it holds still at time scale
// 0). Third person trails the car at TPSDistance behind and TPSHeight above, turning after
// it; first person sits in the driver's seat; wheel rides by the front wheel; fixed stands
// by the road and watches the car pass; cinematic takes the cinematic camera's shot; top
// looks straight down.
//
// It never looks through the world: in third person it keeps TPSClearance short of any
// track piece or prop between the car and itself (pulling in at once, easing back out),
// rises to stay TPSGroundClearance over the road beneath it and on the way to the car, and
// cuts to its place behind the car when the car is teleported away (a respawn) instead of
// sweeping through the road.
// Cinematic shots and the fixed camera's spot are pulled in front of the scenery the same
// way. Its fieldOfView is given to the Camera on its object, when there is one.
class ChaseCamera : public Component {
public:
    static inline thread_local ChaseCamera* Instance = nullptr;

    CameraMode cameraMode = CameraMode::ThirdPerson;
    float TPSDistance = 6.0f;
    float TPSHeight = 2.0f;
    float TPSRotationDamping = 3.0f;  // how fast it swings round after the car (1/s)
    float TPSHeightDamping = 5.0f;    // how fast it follows the car's height (1/s)
    float TPSLookHeight = 1.0f;       // it looks at this point above the car
    float TPSMinimumFOV = 55.0f;
    float TPSMaximumFOV = 70.0f;      // reached at TPSFOVSpeed km/h
    float TPSFOVSpeed = 160.0f;
    float TPSBoostFOV = 6.0f;         // degrees more while the boost burns, eased in and out
    bool useOrbitInTPSCameraMode = true;
    float orbitReturnDelay = 2.0f;    // seconds after the last orbit before it swings back
    float fixedCameraDistance = 40.0f;  // the fixed camera moves ahead when the car is this far
    float topHeight = 25.0f;
    float fieldOfView = 60.0f;
    float TPSClearance = 0.4f;        // m kept from the scenery between the car and the camera
    float TPSPullOutRate = 2.0f;      // how fast it eases back out once the way is clear (1/s)
    float TPSGroundClearance = 2.0f;  // m it keeps over the ground between itself and the car

    void SetTarget(CarController* car);
    CarController* Target() const { return target_.Get(); }
    // Next mode (cinematic only when there is a cinematic camera), or a given one.
    void ChangeCamera();
    void ChangeCamera(CameraMode mode);
    // Degrees of orbit around the car in third person (a drag on the screen), while allowed.
    void Orbit(float yawDegrees, float pitchDegrees);
    float OrbitYaw() const { return orbitYaw_; }
    float OrbitPitch() const { return orbitPitch_; }
    void SetCinematicCamera(CinematicCamera* cinematic) { cinematic_ = cinematic; }
    CinematicCamera* Cinematic() const;
    // The camera jumps to its place at the next update instead of gliding there.
    void Snap() { snap_ = true; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnLateFrame() override;

    virtual void UpdateCamera(float dt);
    virtual void ThirdPerson(float dt);
    virtual void FirstPerson();
    virtual void WheelCamera();
    virtual void FixedCamera();
    virtual void CinematicShot(float dt);
    virtual void TopCamera();
    // Modes a game adds; the target car is there.
    virtual void UpdateOtherMode(CameraMode /*mode*/, float /*dt*/) {}

    void LookAt(glm::vec3 from, glm::vec3 point);
    // The point above the car that the third-person camera looks at and keeps in sight.
    glm::vec3 Focus() const;
    // How far from `from` along the unit `direction` the camera may stand, at most `length`:
    // short of the first piece of scenery by TPSClearance, with none close beside it.
    float ClearReach(glm::vec3 from, glm::vec3 direction, float length) const;
    // `place` moved towards `from` to its clear reach.
    glm::vec3 ClearOf(glm::vec3 from, glm::vec3 place) const;

private:
    void CutAfterTeleport();
    // The height for a camera at `place` that keeps over the ground between it and the car.
    float AboveGround(glm::vec3 place, glm::vec3 focus, float dt) const;
    glm::vec3 EaseClear(glm::vec3 from, glm::vec3 place, float dt);
    void ShowFieldOfView();

    Weak<CarController> target_;
    Weak<CinematicCamera> cinematic_;
    float yaw_ = 0.0f;  // radians, where the third-person camera stands round the car
    float height_ = 0.0f;
    float orbitYaw_ = 0.0f;
    float orbitPitch_ = 0.0f;
    float sinceOrbit_ = 0.0f;
    glm::vec3 fixedSpot_{0.0f};
    float boostFov_ = 0.0f;   // the boost's share of the field of view now (degrees)
    float shortfall_ = 0.0f;  // how much nearer than wanted the scenery holds it (m)
    std::uint64_t seenTeleports_ = 0;
    glm::vec3 lastCarPlace_{0.0f};
    bool snap_ = true;
};

}  // namespace rr
