#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/Object.hpp"
#include "platform/core/Template.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"

namespace rr {

class CarController;
class SceneObject;

// The active player vehicle, and spawning a car as the player's.
class VehicleSceneManager {
public:
    // The car registered as the player's; failing that, the first car in the world whose
    // object is tagged "Player" (which then becomes the registered one). nullptr if none.
    static CarController* ActivePlayerVehicle();
    // A player is driving: the player's car takes their inputs, the run does not hold it
    // (the countdown, a respawn, the finish) and the game is not paused. Menu keys then
    // leave the menus alone.
    static bool PlayerDriving();
    // nullptr forgets the registered car.
    static void RegisterPlayerVehicle(CarController* car);

    // Places a car at a position and rotation in the active scene (or under `parent`),
    // tagged "Player" and registered as the player's vehicle, controllable and with its
    // engine running unless told otherwise.
    static CarController& SpawnPlayerVehicle(const Template& car, glm::vec3 position, glm::quat rotation,
                                             bool controllable = true, bool engineRunning = true,
                                             SceneObject* parent = nullptr);
    static CarController& SpawnPlayerVehicle(std::shared_ptr<const CarTemplate> car, glm::vec3 position,
                                             glm::quat rotation, bool controllable = true, bool engineRunning = true,
                                             SceneObject* parent = nullptr);

private:
    static inline thread_local Weak<CarController> player_;
};

}  // namespace rr
