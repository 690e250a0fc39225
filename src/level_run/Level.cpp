/*
 * Prepares the level's side of a run: the first respawn place, the held car and the tripled reward
 * texts. The car and the texts are reached through the run controller, which may not exist yet
 * when the level starts. HoldPlayerCar and InitTrippleReward therefore return quietly when it is
 * absent, and LevelRunStarter calls both again once the car is there.
 */
#include "level_run/Level.hpp"

#include <memory>

#include "level_run/Gameplay.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/ui/Text.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "profile/GameManager.hpp"
#include "vehicle/StuntCar.hpp"

namespace rr {

void Level::OnCreated() {
    Instance = this;
    Operations::Bind("Level.DriveWithAutopilot", this, &Level::DriveWithAutopilot);
}

void Level::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void Level::OnStart() {
    CurrentSpawnPoint = SpawnPoint;
    HoldPlayerCar();
    InitTrippleReward();
}

void Level::InitTrippleReward() {
    Gameplay* gameplay = Gameplay::Instance;
    if (!gameplay) return;
    // With the default reward of 1500, both texts show 3 × 1500 = 4500 as FormatCash writes it.
    const std::string tripled = GameManager::FormatCash(kTrippleRewardFactor * LevelReward);
    if (Text* text = gameplay->TrippledRewardText.Get()) text->text = tripled;
    if (Text* text = gameplay->TrippleRewardAdButtonText.Get()) text->text = tripled;
}

void Level::HoldPlayerCar() {
    StuntCar* car = Gameplay::Instance ? Gameplay::Instance->playerCar.Get() : nullptr;
    if (!car) return;
    car->Body().SetKinematic(true);
    // Moves the root of the car's hierarchy, so its parents go along with it. A car already in the
    // level's scene is left where it is, so a repeated call moves nothing.
    if (Scene* scene = LevelScene(); scene && car->Obj().GetScene() != scene) GetWorld().MoveToScene(car->Obj().Root(), *scene);
}

// The selected level's scene as the loader knows it; a level made outside the build (a
// test's) keeps the car in its own scene.
Scene* Level::LevelScene() const {
    Scene* scene = LoadingManager::Instance ? LoadingManager::Instance->GetCurrentLevelScene() : nullptr;
    return scene ? scene : Obj().GetScene();
}

void Level::DriveWithAutopilot() {
    StuntCar* car = Gameplay::Instance ? Gameplay::Instance->playerCar.Get() : nullptr;
    if (!car) {
        Log::Error("Level.DriveWithAutopilot: there is no player car to drive");
        return;
    }
    // An empty route is refused before an autopilot is made, so the car's control stays as it was.
    if (route.empty()) {
        Log::Error("Level.DriveWithAutopilot: this level has no route to drive");
        return;
    }
    car->SetAutopilot(std::make_shared<Autopilot>(route));
}

}  // namespace rr
