#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

class CarController;
class Scene;

// The level's own figures and places, one on every level scene: the time allowed, the cash
// reward, where the car starts, where the finishing show puts it, and where a respawn puts
// it back. When the level starts it holds the player's car still for the countdown, takes
// the car into the level's scene, and fills the triple-reward figures of the run.
class Level : public Component {
public:
    static inline thread_local Level* Instance = nullptr;
    static constexpr int kDefaultReward = 1500;
    static constexpr int kDefaultTime = 120;
    static constexpr int kTrippleRewardFactor = 3;

    int LevelReward = kDefaultReward;
    int LevelTime = kDefaultTime;  // seconds once the countdown is over
    // Carried by every level and read by nothing: a run always starts with the run
    // controller's own lives.
    int TotalLives = 1;
    Weak<SceneObject> SpawnPoint;
    Weak<SceneObject> FinishPoint;
    // Where a respawn puts the car; the spawn point when the level starts.
    Weak<SceneObject> CurrentSpawnPoint;
    // The line the autopilot drives (the level checker, the headless demo, scenarios).
    std::vector<RoutePoint> route;

    // The run controller's tripled reward figures: 3 × LevelReward in the "n0" format.
    void InitTrippleReward();
    // Holds the run controller's car still (kinematic) and moves it into the level's scene.
    // The level does this when it starts; whoever brings the car in later calls it again.
    void HoldPlayerCar();
    // Hands the player's car to an autopilot on `route`. Bound as "Level.DriveWithAutopilot".
    void DriveWithAutopilot();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override;

private:
    Scene* LevelScene() const;
};

}  // namespace rr
