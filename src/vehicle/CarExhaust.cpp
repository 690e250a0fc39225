/*
 * Settles once, at start, whether the smoke stays; its whole object goes, not just this component.
 */
#include "vehicle/CarExhaust.hpp"

#include "platform/core/World.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

void CarExhaust::OnStart() {
    if (StuntCar::ShowroomMode() || !VehicleSettings::UseParticleEffects()) GetWorld().Destroy(Obj());
}

}  // namespace rr
