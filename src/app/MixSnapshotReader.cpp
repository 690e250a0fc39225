#include "app/MixSnapshotReader.hpp"

#include "audio/MasterSoundManager.hpp"
#include "classic_run/GamePlayMasterControl.hpp"
#include "loading/LoadingManager.hpp"
#include "loading/LoadingPanel.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {
namespace {

bool Loading() {
    if (LoadingManager* loader = LoadingManager::Instance; loader && loader->RequestUnderWay()) return true;
    const LoadingPanel* panel = LoadingPanel::instance;
    const SceneObject* cover = panel ? panel->LoadingsPanel.Get() : nullptr;
    return cover && cover->ActiveInHierarchy();
}

// The classic run leaves its car in the player's hands past the finish (braking and turning
// away): its end is the run's own state.
bool ClassicRunOver() {
    const GamePlayMasterControl* run = GamePlayMasterControl::instance;
    return run && (run->Completed() || run->FailedShown());
}

}  // namespace

MixSnapshot MixSnapshotReader::Read(World& world) {
    classic_ = classic_ || MasterSoundManager::Instance;
    if (Loading()) return MixSnapshot::Loading;
    const CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    if (!car) {
        car_ = nullptr;
        return MixSnapshot::Menu;
    }
    if (car != car_) {
        car_ = car;
        driven_ = false;
    }
    if (world.GetClock().TimeScale() <= 0.0f) return MixSnapshot::Paused;
    if (ClassicRunOver()) return MixSnapshot::Result;
    // Held still with the engine running is the count before the start; held after driving
    // is a wreck or the end of the run.
    const bool held = !car->canControl || car->Body().IsKinematic();
    if (!held) {
        driven_ = true;
        return MixSnapshot::Driving;
    }
    return driven_ ? MixSnapshot::Result : MixSnapshot::Countdown;
}

}  // namespace rr
