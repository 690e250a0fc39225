#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/vehicle_kit/RoutePoint.hpp"

namespace rr {

class SceneObject;

// The root of a placed classic level: where the car starts and which way it faces, and
// where the next respawn puts it back. The level's start spawner is the first spawn point;
// every checkpoint the car drives through replaces it.
class LevelHandler : public Component {
public:
    static inline thread_local LevelHandler* Instance = nullptr;

    Weak<SceneObject> CurrentSpawnPoint;
    Weak<SceneObject> LevelStartSpawner;
    // The line the autopilot drives (the level checker, the headless demo, scenarios).
    std::vector<RoutePoint> route;

    void CheckPointCollected(SceneObject* checkpoint);
    // Hands the player's car to an autopilot on `route`. Bound as "LevelHandler.DriveWithAutopilot".
    void DriveWithAutopilot();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
