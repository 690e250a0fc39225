/*
 * Makes the placed level reachable through Instance, so other code can read its spawn point and
 * route without holding a reference, and puts the player's car on an autopilot along that route
 * when asked.
 */
#include "classic_run/LevelHandler.hpp"

#include <memory>

#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

namespace rr {

void LevelHandler::OnCreated() {
    Instance = this;
    Operations::Bind("LevelHandler.DriveWithAutopilot", this, &LevelHandler::DriveWithAutopilot);
}

void LevelHandler::OnDestroyed() {
    // Another level may have taken Instance already, and clearing it then would cut that level
    // off.
    if (Instance == this) Instance = nullptr;
}

void LevelHandler::CheckPointCollected(SceneObject* checkpoint) { CurrentSpawnPoint = Weak<SceneObject>(checkpoint); }

void LevelHandler::DriveWithAutopilot() {
    CarController* car = VehicleSceneManager::ActivePlayerVehicle();
    // Without a car or a route the request is only logged.
    if (!car) {
        Log::Error("LevelHandler.DriveWithAutopilot: there is no player car to drive");
        return;
    }
    if (route.empty()) {
        Log::Error("LevelHandler.DriveWithAutopilot: this level has no route to drive");
        return;
    }
    car->SetAutopilot(std::make_shared<Autopilot>(route));
}

}  // namespace rr
