#pragma once

#include "platform/core/Object.hpp"

namespace rr {

class CarController;
class ChaseCamera;
class SceneObject;
struct Template;

// How the classic run handles the player's car and the vehicle camera: placing the level
// and the car, freezing the car where it is, putting it back at the level's current spawn
// point, its engine and the camera's orbit. The car is the vehicle kit's active player
// vehicle; every step does nothing when there is none.
class ClassicRunCar {
public:
    // Instantiates the level at the origin and the selected car at the level's spawn
    // point, heading as its start spawner, with the classic run's trigger handling and
    // wrong-way check (showing `wrongWayNotice`). nullptr, with an error line, when the
    // level has no LevelHandler with both spawn points (the level stays placed).
    static CarController* PlaceLevelAndCar(const rr::Template& level, Weak<SceneObject>& placed,
                                           SceneObject* wrongWayNotice);
    // Kinematic without gravity (frozen where it is), or back to a falling body.
    static void Freeze(bool frozen);
    // At the current spawn point raised by `lift`, turned as the spawn point or as it is;
    // the body stays kinematic or not as it was.
    static void PutAtSpawnPoint(CarController* car, float lift, bool withSpawnRotation);
    static void SetEngine(bool running);
    static void SetOrbit(ChaseCamera* camera, bool on);
    static CarController* Current();
};

}  // namespace rr
