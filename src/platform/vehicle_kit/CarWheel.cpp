/*
 * Moves the wheel's object to the pose its car reports each frame, and sets the skid sound's
 * volume from slip each physics step, doing neither once the car is gone or index is past its
 * wheel count.
 */
#include "platform/vehicle_kit/CarWheel.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {
namespace {

// Below this speed at the tyre a slide is too slow to hear.
constexpr float kSkidAudibleSpeed = 1.0f;

}  // namespace

void CarWheel::OnCreated() { car_ = Obj().GetComponentInParent<CarController>(); }

void CarWheel::OnFrame() {
    CarController* car = car_.Get();
    if (!car || !car->WheelStepsActive() || index >= car->WheelCount()) return;
    glm::vec3 position;
    glm::quat rotation;
    car->WheelPose(index, position, rotation);
    Obj().SetPositionAndRotation(position, rotation);
}

void CarWheel::OnPhysicsStep() {
    CarController* car = car_.Get();
    if (!car || !skidSound || !car->WheelStepsActive() || index >= car->WheelCount()) return;
    const CarController::WheelState& wheel = car->Wheel(index);
    // Taken at the wheel's own position, so a car spinning on the spot still has tyre speed.
    const float tyreSpeed = glm::length(car->Body().PointVelocity(Obj().Position()));
    const float volume = (wheel.grounded && tyreSpeed > kSkidAudibleSpeed) ? car->SkidVolume(index, wheel.slip) : 0.0f;
    skidSound->SetVolume(volume);
    // A silent source is left playing, so the next slide only has to raise its volume.
    if (volume > 0.0f && !skidSound->IsPlaying() && skidSound->clip) skidSound->Play();
}

}  // namespace rr
