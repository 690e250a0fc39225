/*
 * Keeps one weak reference per thread to the player's car. Spawning or registering sets it
 * directly, and a lookup that finds it empty searches the world by tag and stores what it finds.
 * PlayerDriving goes through that lookup, so even this query can register a car.
 */
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

#include <stdexcept>

#include "platform/core/Clock.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CarAssembly.hpp"
#include "platform/vehicle_kit/CarController.hpp"

namespace rr {

bool VehicleSceneManager::PlayerDriving() {
    const CarController* car = ActivePlayerVehicle();
    return car && car->canControl && !car->Body().IsKinematic() && Time::TimeScale() > 0.0f;
}

CarController* VehicleSceneManager::ActivePlayerVehicle() {
    // While the reference yields a car there is no search, so tagging another car "Player" does
    // not change the active one.
    if (CarController* car = player_.Get()) return car;
    World* world = World::Current();
    if (!world) return nullptr;
    for (CarController* car : world->FindComponents<CarController>()) {
        // A car already being destroyed keeps its tag for a while and must not be picked up as the
        // new player's car.
        if (car->Obj().CompareTag("Player") && !car->Obj().IsDestroying()) {
            player_ = car;
            return car;
        }
    }
    return nullptr;
}

void VehicleSceneManager::RegisterPlayerVehicle(CarController* car) { player_ = Weak<CarController>(car); }

CarController& VehicleSceneManager::SpawnPlayerVehicle(const Template& car, glm::vec3 position, glm::quat rotation,
                                                       bool controllable, bool engineRunning, SceneObject* parent) {
    World* world = World::Current();
    if (!world) throw std::logic_error("spawning a car needs a World");
    SceneObject& object = world->Instantiate(car, position, rotation, parent);
    CarController* controller = object.GetComponent<CarController>();
    // Comes before the tagging and registration, so an object without a CarController is never
    // registered here.
    if (!controller) throw std::invalid_argument("template \"" + car.name + "\" makes no CarController");
    object.SetTag("Player");
    controller->SetCanControl(controllable);
    if (engineRunning)
        controller->StartEngine();
    else
        controller->KillEngine();
    // Replaces any earlier car, which keeps its "Player" tag; lookups return the new one because
    // the reference is tried before the tags.
    RegisterPlayerVehicle(controller);
    return *controller;
}

// Wraps the car data in a template and leaves the placing, tagging and registering to the overload
// above.
CarController& VehicleSceneManager::SpawnPlayerVehicle(std::shared_ptr<const CarTemplate> car, glm::vec3 position,
                                                       glm::quat rotation, bool controllable, bool engineRunning,
                                                       SceneObject* parent) {
    return SpawnPlayerVehicle(CarAssembly::MakeTemplate(std::move(car)), position, rotation, controllable,
                              engineRunning, parent);
}

}  // namespace rr
