/*
 * Builds a small physics world with a test car for the vehicle tests. CarTrack resets the
 * settings, installs physics and lays the ground in its constructor; SpawnCar then places cars,
 * and Steps or Seconds advance them in fixed ticks, so nothing moves between those calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/ConvexCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CarAssembly.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr::test {

inline std::shared_ptr<const CarTemplate> TestCar() {
    static auto car = CarTemplate::LoadAt(std::string(RAMPRUSH_TEST_DATA) + "/cars/test_car.json");
    return car;
}

// A headless world with flat ground (top at y = 0, 3 km square) to drive test cars on.
struct CarTrack {
    CarTrack() {
        VehicleSettings::Reset();
        world.SetPhysics(std::make_unique<PhysicsWorld>());
        SceneObject& ground = scene.CreateObject("Ground");
        ground.SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>(glm::vec3(3000, 1, 3000));
    }

    CarController& SpawnCar(glm::vec3 position = {0, 0.05f, 0}, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        SceneObject& o = world.Instantiate(CarAssembly::MakeTemplate(TestCar()), position, rotation);
        return *o.GetComponent<CarController>();
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Tick(Clock::kFixedDelta);
    }
    // Adding 0.5 rounds to the nearest whole step, so a quotient that lands just under an integer
    // does not lose a tick.
    void Seconds(float s) { Steps(static_cast<int>(s / Clock::kFixedDelta + 0.5f)); }

    World world;
    // Initialised from world, so it must stay declared after it.
    Scene& scene = world.CreateScene("track");
};

class CarFixture : public ::testing::Test, public CarTrack {};

}  // namespace rr::test
