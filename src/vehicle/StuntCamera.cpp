/*
 * Steers the kit's third-person camera by easing the shared TPSDistance and TPSHeight towards
 * targets chosen from the car's state, then lets ChaseCamera::ThirdPerson place the view from
 * them. The normal values are saved at creation, before any easing has changed them, so the camera
 * can find its way back after a jump or a wreck.
 */
#include "vehicle/StuntCamera.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "vehicle/BonnetView.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

void StuntCamera::OnCreated() {
    ChaseCamera::OnCreated();
    Instance = this;
    OriginalTPSDistance = TPSDistance;
    OriginalTPSHeight = TPSHeight;
}

void StuntCamera::OnDestroyed() {
    ChaseCamera::OnDestroyed();
    // A newer camera may have taken Instance over already; then it must stay.
    if (Instance == this) Instance = nullptr;
}

StuntCar* StuntCamera::Car() const { return dynamic_cast<StuntCar*>(Target()); }

void StuntCamera::MoveTowards(float distance, float height, float factor) {
    // Covers a fraction of the gap that is left: from 6 towards 8 with factor 0.1 it gives 6.2,
    // then 6.38. A factor above 1 would overshoot, so the callers clamp it.
    TPSDistance += (distance - TPSDistance) * factor;
    TPSHeight += (height - TPSHeight) * factor;
}

void StuntCamera::ThirdPerson(float dt) {
    if (const StuntCar* car = Car()) {
        const float step = std::clamp(dt, 0.0f, 1.0f);
        // Tested first, so a wreck wins over being in the air. With the default values the targets
        // are 10 and 5, approached at three times the usual rate.
        if (car->IsCarDestroyed)
            MoveTowards(InAirTPSDistance + kWreckedExtra, InAirTPSHeight + kWreckedExtra,
                        std::clamp(kWreckedRate * dt, 0.0f, 1.0f));
        else if (car->CarInAir && car->direction >= 1)
            MoveTowards(InAirTPSDistance, InAirTPSHeight, step);
        else if (!car->CarInAir)
            MoveTowards(OriginalTPSDistance, OriginalTPSHeight, step);
        // Reversing through the air: the camera stays where it is.
    }
    ChaseCamera::ThirdPerson(dt);
}

void StuntCamera::FirstPerson() {
    const CarController& car = *Target();
    Obj().SetPositionAndRotation(car.Obj().TransformPoint(BonnetView::Eye(car.Template())), car.Obj().Rotation());
}

void StuntCamera::UpdateOtherMode(CameraMode mode, float /*dt*/) {
    if (mode != Finish) return;
    // It stands where the finish left it and keeps the car in view.
    LookAt(Obj().Position(), Target()->Obj().Position());
}

}  // namespace rr
