/*
 * Looks up the car above it once, on creation, then scales that car's applied brake into an
 * intensity each frame, or 0 without a car.
 */
#include "platform/vehicle_kit/BrakeLight.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {

void BrakeLight::OnCreated() { car_ = Obj().GetComponentInParent<CarController>(); }

void BrakeLight::OnFrame() {
    if (ShowLights) {
        intensity = maxLightIntensity;
        return;
    }
    const CarController* car = car_.Get();
    intensity = car ? car->AppliedBrake() * maxLightIntensity : 0.0f;
}

}  // namespace rr
