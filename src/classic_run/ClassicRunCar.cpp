/*
 * Builds the level and the car for a classic run, then moves, freezes and starts or stops that car
 * for its caller. The level has to be instantiated first, because the spawn points are read
 * through LevelHandler::Instance, both for the first placing and for every later return. No car is
 * stored here: Freeze and SetEngine ask the vehicle kit for the active one on each call, while
 * PutAtSpawnPoint works on the car it is given.
 */
#include "classic_run/ClassicRunCar.hpp"

#include <glm/gtc/quaternion.hpp>

#include "classic_run/AllGameCarsInfo.hpp"
#include "classic_run/LevelHandler.hpp"
#include "classic_run/PlayerCollider.hpp"
#include "classic_run/WrongWayCheck.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/Template.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

CarController* ClassicRunCar::PlaceLevelAndCar(const rr::Template& level, Weak<SceneObject>& placed,
                                               SceneObject* wrongWayNotice) {
    SceneObject& root = World::Current()->Instantiate(level, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Filled in before the checks below, so the caller can reach the placed level even when
    // nullptr is returned.
    placed = Weak<SceneObject>(&root);
    const LevelHandler* handler = LevelHandler::Instance;
    const SceneObject* spawn = handler ? handler->CurrentSpawnPoint.Get() : nullptr;
    const SceneObject* start = handler ? handler->LevelStartSpawner.Get() : nullptr;
    if (!spawn || !start) {
        Log::Error("GamePlayMasterControl: the level \"" + level.name + "\" has no LevelHandler with its spawn points");
        return nullptr;
    }
    CarController& car = VehicleSceneManager::SpawnPlayerVehicle(
        StuntCar::MakeTemplate(AllGameCarsInfo::Instance()->CurrentCarPrefab()), spawn->Position(), start->Rotation(),
        /*controllable=*/true, /*engineRunning=*/true);
    car.Obj().AddComponent<PlayerCollider>();
    car.Obj().AddComponent<WrongWayCheck>().WrongWayText = Weak<SceneObject>(wrongWayNotice);
    return &car;
}

void ClassicRunCar::Freeze(bool frozen) {
    CarController* car = Current();
    if (!car) return;
    // The two switches move together: Freeze(false) also turns gravity back on, whoever turned it
    // off.
    car->Body().SetKinematic(frozen);
    car->Body().SetUseGravity(!frozen);
}

void ClassicRunCar::PutAtSpawnPoint(CarController* car, float lift, bool withSpawnRotation) {
    const LevelHandler* handler = LevelHandler::Instance;
    const SceneObject* spawn = handler ? handler->CurrentSpawnPoint.Get() : nullptr;
    if (!car || !spawn) {
        Log::Error("GamePlayMasterControl: no car or no spawn point to put it back at");
        return;
    }
    const glm::vec3 place = spawn->Position() + glm::vec3(0.0f, lift, 0.0f);
    const glm::quat rotation = withSpawnRotation ? spawn->Rotation() : car->Obj().Rotation();
    // Read before the teleport and written back after it, so a frozen car stays frozen at its new
    // place until the caller releases it.
    const bool kinematic = car->Body().IsKinematic();
    car->Teleport(place, rotation);
    car->Body().SetKinematic(kinematic);
}

void ClassicRunCar::SetEngine(bool running) {
    CarController* car = Current();
    if (!car) return;
    if (running)
        car->StartEngine();
    else
        car->KillEngine();
}

void ClassicRunCar::SetOrbit(ChaseCamera* camera, bool on) {
    if (camera) camera->useOrbitInTPSCameraMode = on;
}

CarController* ClassicRunCar::Current() { return VehicleSceneManager::ActivePlayerVehicle(); }

}  // namespace rr
