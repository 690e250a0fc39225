/*
 * Carries a run from loaded scenes to the start of its countdown in one routine. It waits for the
 * level, makes sure there is a car, repeats the level's own setup now that the car exists, then
 * points the cameras and fireworks at their places. StartLevel comes last, after the loading
 * screen's instance is gone, and an early exit on the way means it is not called.
 */
#include "level_run/LevelRunStarter.hpp"

#include "level_run/FireworksScript.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/LoadingDetails.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"
#include "profile/S_AllCars.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCar.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr {

void LevelRunStarter::OnStart() { StartRoutine(StartRun()); }

Routine LevelRunStarter::StartRun() {
    if (!Level::Instance) co_await WaitUntil([] { return Level::Instance != nullptr; });
    Gameplay* gameplay = Gameplay::Instance;
    // A level that was not accepted ends the routine here, before a car is spawned.
    if (!gameplay || !gameplay->LevelAccepted()) co_return;
    StuntCar* car = gameplay->playerCar.Get();
    // A car already set on the run controller is used as it is; only an empty slot leads to a
    // spawn.
    if (!car) {
        car = SpawnPlayerCar(*Level::Instance, S_AllCars::Instance()->CurrentCarPrefab());
        gameplay->playerCar = car;
    }
    if (!car) co_return;
    // The level may have started before this scene was there to take its figures.
    Level::Instance->HoldPlayerCar();
    Level::Instance->InitTrippleReward();
    GiveCarToCameras(*car);
    PlaceFireworksAtFinish(*Level::Instance);
    if (LoadingDetails::Instance) co_await WaitUntil([] { return LoadingDetails::Instance == nullptr; });
    // Looks the controller up again, because it may have been destroyed during the wait and the
    // earlier pointer would then dangle.
    if (Gameplay* live = Gameplay::Instance) live->StartLevel();
}

StuntCar* LevelRunStarter::SpawnPlayerCar(const Level& level, std::shared_ptr<const CarTemplate> car) {
    const SceneObject* spawn = level.SpawnPoint.Get();
    if (!spawn) {
        Log::Error("LevelRunStarter: the level has no SpawnPoint; there is no car to drive");
        return nullptr;
    }
    CarController& spawned = VehicleSceneManager::SpawnPlayerVehicle(
        StuntCar::MakeTemplate(std::move(car)), spawn->Position(), spawn->Rotation(),
        /*controllable=*/false, /*engineRunning=*/false);
    // Held from the first moment, before any physics step can let it fall or roll.
    spawned.Body().SetKinematic(true);
    // The spawn call returns the base vehicle type; a vehicle of another kind casts to null, and
    // StartRun then stops without starting the level.
    auto* stunt = dynamic_cast<StuntCar*>(&spawned);
    if (!stunt) Log::Error("LevelRunStarter: the selected car is not built as the game's car");
    return stunt;
}

void LevelRunStarter::PlaceFireworksAtFinish(const Level& level) {
    FireworksScript* fireworks = FireworksScript::instance;
    const SceneObject* finish = level.FinishPoint.Get();
    // Without fireworks or a finish point nothing is moved.
    if (fireworks && finish) fireworks->Obj().SetPosition(finish->Position());
}

void LevelRunStarter::GiveCarToCameras(StuntCar& car) {
    if (StuntCamera* camera = StuntCamera::Instance) {
        camera->SetTarget(&car);
        camera->Snap();
    }
    if (StuntCinematicCamera* cinematic = StuntCinematicCamera::Instance) cinematic->SetTarget(&car);
}

}  // namespace rr
