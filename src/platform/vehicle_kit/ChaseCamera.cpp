#include "platform/vehicle_kit/ChaseCamera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"

namespace rr {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// How fast an orbit swings back behind the car once let go (1/s).
constexpr float kOrbitReturn = 2.0f;
// Where the fixed camera waits, in the car's frame when it is placed.
constexpr float kFixedAhead = 0.6f;  // share of fixedCameraDistance
constexpr float kFixedSide = 6.0f;
constexpr float kFixedHeight = 2.5f;
// The wheel camera rides just outside the first steering wheel, a little behind it.
constexpr float kWheelCameraOut = 0.3f;
constexpr float kWheelCameraBack = 0.5f;

// Yaw 0 looks along -Z; positive turns left (about +Y).
float YawOf(glm::vec3 forward) { return std::atan2(-forward.x, -forward.z); }
glm::vec3 ForwardOf(float yaw) { return {-std::sin(yaw), 0.0f, -std::cos(yaw)}; }
float Wrap(float angle) { return std::remainder(angle, 2.0f * glm::pi<float>()); }
float Follow(float rate, float dt) { return 1.0f - std::exp(-rate * dt); }

}  // namespace

void ChaseCamera::OnCreated() { Instance = this; }

void ChaseCamera::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void ChaseCamera::SetTarget(CarController* car) {
    if (car != target_.Get()) snap_ = true;
    target_ = car;
}

CinematicCamera* ChaseCamera::Cinematic() const {
    if (CinematicCamera* own = cinematic_.Get()) return own;
    return CinematicCamera::Instance;
}

void ChaseCamera::ChangeCamera() {
    int next = (static_cast<int>(cameraMode) + 1) % (static_cast<int>(CameraMode::Top) + 1);
    if (next == static_cast<int>(CameraMode::Cinematic) && !Cinematic()) ++next;
    ChangeCamera(static_cast<CameraMode>(next));
}

void ChaseCamera::ChangeCamera(CameraMode mode) {
    cameraMode = mode;
    snap_ = true;
}

void ChaseCamera::Orbit(float yawDegrees, float pitchDegrees) {
    if (!useOrbitInTPSCameraMode) return;
    orbitYaw_ = std::remainder(orbitYaw_ + yawDegrees, 360.0f);
    orbitPitch_ = std::clamp(orbitPitch_ + pitchDegrees, -10.0f, 60.0f);
    sinceOrbit_ = 0.0f;
}

void ChaseCamera::OnLateFrame() {
    UpdateCamera(Time::DeltaTime());
    snap_ = false;
}

void ChaseCamera::UpdateCamera(float dt) {
    if (!Target()) return;
    switch (cameraMode) {
    case CameraMode::ThirdPerson: ThirdPerson(dt); break;
    case CameraMode::FirstPerson: FirstPerson(); break;
    case CameraMode::Wheel: WheelCamera(); break;
    case CameraMode::Fixed: FixedCamera(); break;
    case CameraMode::Cinematic: CinematicShot(dt); break;
    case CameraMode::Top: TopCamera(); break;
    default: UpdateOtherMode(cameraMode, dt); break;
    }
}

void ChaseCamera::ThirdPerson(float dt) {
    CarController& car = *Target();
    const glm::vec3 at = car.Obj().Position();
    if (!useOrbitInTPSCameraMode) {
        orbitYaw_ = orbitPitch_ = 0.0f;
    } else if ((sinceOrbit_ += dt) > orbitReturnDelay) {
        orbitYaw_ -= orbitYaw_ * Follow(kOrbitReturn, dt);
        orbitPitch_ -= orbitPitch_ * Follow(kOrbitReturn, dt);
    }
    const float wantedYaw = YawOf(car.Obj().Forward()) + glm::radians(orbitYaw_);
    const float wantedHeight = at.y + TPSHeight;
    if (snap_) {
        yaw_ = wantedYaw;
        height_ = wantedHeight;
    } else {
        yaw_ = Wrap(yaw_ + Wrap(wantedYaw - yaw_) * Follow(TPSRotationDamping, dt));
        height_ += (wantedHeight - height_) * Follow(TPSHeightDamping, dt);
    }
    const float pitch = glm::radians(orbitPitch_);
    glm::vec3 from = at - ForwardOf(yaw_) * (TPSDistance * std::cos(pitch));
    from.y = height_ + TPSDistance * std::sin(pitch);
    LookAt(from, at + kUp * TPSLookHeight);
    fieldOfView = glm::mix(TPSMinimumFOV, TPSMaximumFOV, std::clamp(car.speed / TPSFOVSpeed, 0.0f, 1.0f));
}

void ChaseCamera::FirstPerson() {
    const CarController& car = *Target();
    Obj().SetPositionAndRotation(car.Obj().TransformPoint(car.Template().driverSeat), car.Obj().Rotation());
}

void ChaseCamera::WheelCamera() {
    const CarController& car = *Target();
    const auto& wheels = car.Template().wheels;
    auto steering = std::find_if(wheels.begin(), wheels.end(), [](const CarTemplate::Wheel& w) { return w.steer; });
    const CarTemplate::Wheel& wheel = steering != wheels.end() ? *steering : wheels.front();
    const float side = wheel.position.x < 0.0f ? -1.0f : 1.0f;
    const glm::vec3 local = wheel.position + glm::vec3(side * (wheel.width * 0.5f + kWheelCameraOut), 0.0f, kWheelCameraBack);
    Obj().SetPositionAndRotation(car.Obj().TransformPoint(local), car.Obj().Rotation());
}

void ChaseCamera::FixedCamera() {
    const SceneObject& car = Target()->Obj();
    const glm::vec3 at = car.Position();
    if (snap_ || glm::length(fixedSpot_ - at) > fixedCameraDistance) {
        const glm::vec3 ahead = ForwardOf(YawOf(car.Forward()));
        const glm::vec3 right = glm::cross(ahead, kUp);
        fixedSpot_ = at + ahead * (fixedCameraDistance * kFixedAhead) + right * kFixedSide + kUp * kFixedHeight;
    }
    LookAt(fixedSpot_, at + kUp * TPSLookHeight);
}

void ChaseCamera::CinematicShot(float dt) {
    CinematicCamera* cinematic = Cinematic();
    glm::vec3 position;
    glm::quat rotation;
    float fov = fieldOfView;
    if (cinematic) cinematic->SetTarget(Target());  // it films the car this camera follows
    if (cinematic && cinematic->Pose(position, rotation, fov)) {
        Obj().SetPositionAndRotation(position, rotation);
        fieldOfView = fov;
    } else {
        ThirdPerson(dt);
    }
}

void ChaseCamera::TopCamera() {
    const SceneObject& car = Target()->Obj();
    const glm::vec3 ahead = ForwardOf(YawOf(car.Forward()));
    Obj().SetPositionAndRotation(car.Position() + kUp * topHeight, glm::quatLookAt(-kUp, ahead));
}

void ChaseCamera::LookAt(glm::vec3 from, glm::vec3 point) {
    const glm::vec3 dir = point - from;
    if (glm::length(dir) < 1e-4f) {
        Obj().SetPosition(from);
        return;
    }
    Obj().SetPositionAndRotation(from, glm::quatLookAt(glm::normalize(dir), kUp));
}

}  // namespace rr
