#include "platform/vehicle_kit/ChaseCamera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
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
// A teleport that moves the car further than this cuts the camera to its new place; one
// that only turns the car where it stands lets the camera swing round, showing the turn.
constexpr float kCutDistance = 3.0f;
// Nothing may come this near the camera beside its line of sight: the near plane's corners
// stand 0.15 m out at the widest field of view, and a wall inside them fills the screen.
constexpr float kSideClearance = 0.25f;
// Where that side room is missing, it comes in by a quarter at a time, a few times, to no
// nearer than a metre from the car.
constexpr int kSideSteps = 4;
constexpr float kSideStep = 0.75f;
constexpr float kNearestReach = 1.0f;
// How fast it rises back to TPSGroundClearance over the road (1/s): quick enough to be over
// a ramp before the car lifts off it, slow enough that a kerb is a rise and not a jolt.
constexpr float kGroundRise = 8.0f;
// Where it looks for the ground: beneath itself and at thirds of the way to the car.
constexpr int kGroundSamples = 3;

// Yaw 0 looks along -Z; positive turns left (about +Y).
float YawOf(glm::vec3 forward) { return std::atan2(-forward.x, -forward.z); }
glm::vec3 ForwardOf(float yaw) { return {-std::sin(yaw), 0.0f, -std::cos(yaw)}; }
float Wrap(float angle) { return std::remainder(angle, 2.0f * glm::pi<float>()); }
// How fast the boost's wider view comes and goes (1/s): a kick, not a jolt.
constexpr float kBoostFovRate = 4.0f;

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
    CutAfterTeleport();
    UpdateCamera(Time::DeltaTime());
    ShowFieldOfView();
    snap_ = false;
}

void ChaseCamera::CutAfterTeleport() {
    const CarController* car = Target();
    if (!car) return;
    const glm::vec3 at = car->Obj().Position();
    if (car->TeleportCount() != seenTeleports_ && glm::length(at - lastCarPlace_) > kCutDistance) snap_ = true;
    seenTeleports_ = car->TeleportCount();
    lastCarPlace_ = at;
}

void ChaseCamera::ShowFieldOfView() {
    if (Camera* view = GetComponent<Camera>()) view->fieldOfView = fieldOfView;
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
    const float rise = TPSDistance * std::sin(pitch);
    const glm::vec3 focus = Focus();
    glm::vec3 from = at - ForwardOf(yaw_) * (TPSDistance * std::cos(pitch));
    from.y = AboveGround({from.x, height_ + rise, from.z}, focus, dt);
    height_ = from.y - rise;  // it goes on from the height the ground held it at
    LookAt(EaseClear(focus, from, dt), focus);
    const float boost = car.boostInput > 0.0f ? TPSBoostFOV : 0.0f;
    boostFov_ = snap_ ? boost : boostFov_ + (boost - boostFov_) * Follow(kBoostFovRate, dt);
    fieldOfView = glm::mix(TPSMinimumFOV, TPSMaximumFOV, std::clamp(car.speed / TPSFOVSpeed, 0.0f, 1.0f)) + boostFov_;
}

glm::vec3 ChaseCamera::Focus() const { return Target()->Obj().Position() + kUp * TPSLookHeight; }

float ChaseCamera::AboveGround(glm::vec3 place, glm::vec3 focus, float dt) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics) return place.y;
    const SceneObject* car = &Target()->Obj();
    // From the focus's height down, so a road rising behind the car lifts the camera too.
    const float top = std::max(place.y, focus.y);
    const float reach = top - place.y + TPSGroundClearance;
    float wanted = place.y;
    float hardFloor = place.y;
    // The ground beneath the camera and on the way to the car: at take-off the camera looks
    // down at the car over the ramp's lip, not up at it across the ramp.
    for (int i = 0; i < kGroundSamples; ++i) {
        const glm::vec3 p = glm::mix(place, focus, static_cast<float>(i) / kGroundSamples);
        const auto ground = physics->RaycastScenery({p.x, top, p.z}, -kUp, reach, car);
        if (!ground) continue;
        wanted = std::max(wanted, ground->point.y + TPSGroundClearance);
        if (i == 0) hardFloor = ground->point.y + TPSClearance;
    }
    float y = place.y;
    if (y < wanted) y += (wanted - y) * (snap_ ? 1.0f : Follow(kGroundRise, dt));
    return std::max(y, hardFloor);
}

float ChaseCamera::ClearReach(glm::vec3 from, glm::vec3 direction, float length) const {
    PhysicsWorld* physics = PhysicsWorld::Current();
    if (!physics || !(length > 0.0f)) return length;
    const SceneObject* car = Target() ? &Target()->Obj() : nullptr;
    float reach = length;
    // A piece just behind the wanted place would be inside the clearance, so look past it.
    if (const auto hit = physics->RaycastScenery(from, direction, length + TPSClearance, car))
        reach = std::min(reach, std::max(hit->distance - TPSClearance, hit->distance * 0.5f));
    for (int i = 0; i < kSideSteps && reach > kNearestReach; ++i) {
        if (!physics->SceneryOverlaps(from + direction * reach, kSideClearance, car)) break;
        reach = std::max(reach * kSideStep, kNearestReach);
    }
    return reach;
}

glm::vec3 ChaseCamera::ClearOf(glm::vec3 from, glm::vec3 place) const {
    const glm::vec3 offset = place - from;
    const float length = glm::length(offset);
    if (length < 1e-4f) return place;
    const glm::vec3 direction = offset / length;
    return from + direction * ClearReach(from, direction, length);
}

glm::vec3 ChaseCamera::EaseClear(glm::vec3 from, glm::vec3 place, float dt) {
    const glm::vec3 offset = place - from;
    const float length = glm::length(offset);
    if (length < 1e-4f) return place;
    const glm::vec3 direction = offset / length;
    // In at once, so it never sees through; back out smoothly, so a post passing does not
    // jerk the picture.
    const float shortfall = length - ClearReach(from, direction, length);
    if (snap_ || shortfall >= shortfall_)
        shortfall_ = shortfall;
    else
        shortfall_ += (shortfall - shortfall_) * Follow(TPSPullOutRate, dt);
    return from + direction * (length - shortfall_);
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
        fixedSpot_ = ClearOf(Focus(), fixedSpot_);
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
        Obj().SetPositionAndRotation(ClearOf(Focus(), position), rotation);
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
