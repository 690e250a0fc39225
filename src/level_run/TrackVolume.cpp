#include "level_run/TrackVolume.hpp"

#include "level_run/Gameplay.hpp"
#include "platform/core/SceneObject.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {
namespace {

// The run's car, when `other` is it (or a part of it) and the run is being driven. The run
// holds (gamePaused) from the wreck until the car is back at its spawn point; the car's
// destroyed mark lasts a second longer, until its wheels are back, and must not count here:
// a car that dropped off the track in that second fell for good, unwrecked.
StuntCar* DrivenPlayerCar(SceneObject& other) {
    Gameplay* gameplay = Gameplay::Instance;
    StuntCar* car = gameplay ? gameplay->playerCar.Get() : nullptr;
    if (!car || &other.Root() != &car->Obj().Root()) return nullptr;
    if (gameplay->RunOver() || gameplay->gamePaused) return nullptr;
    return car;
}

}  // namespace

void TrackVolume::OnTriggerEntered(SceneObject& other) {
    StuntCar* car = DrivenPlayerCar(other);
    if (!car) return;
    const SceneObject& volume = Obj();
    if (volume.CompareTag(kHurdleTag) || volume.CompareTag(kRespawnerTag))
        car->DestroyCar();
    else if (volume.CompareTag(kFinishTag))
        Gameplay::Instance->MissionComplete();
}

}  // namespace rr
