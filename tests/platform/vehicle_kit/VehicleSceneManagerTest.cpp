/*
 * Checks how the player's car is spawned, registered and found again. VehicleSceneManager keeps
 * the registered car in static state, and ActivePlayerVehicle() falls back to a car tagged
 * "Player" when none is registered. The worlds and cars come from CarFixture.
 */
#include <gtest/gtest.h>

#include "CarFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/sound/AudioSource.hpp"
#include "platform/vehicle_kit/VehicleSceneManager.hpp"

using namespace rr;
using rr::test::CarFixture;
using rr::test::TestCar;

namespace {

class VehicleSceneManagerTest : public CarFixture {
protected:
    // The registration is static and would outlast this test's world, so it is cleared before the
    // next test looks for a player.
    void TearDown() override { VehicleSceneManager::RegisterPlayerVehicle(nullptr); }
};

TEST_F(VehicleSceneManagerTest, SpawnsTheExampleCarAsTheControllablePlayerWithItsEngineRunning) {
    Log::Clear();
    auto example = CarTemplate::LoadAt(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars/example_car.json");
    // Turning by -90 degrees about the up axis swings the car's forward direction from -Z to +X.
    const glm::quat facingRight = glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0));
    CarController& car = VehicleSceneManager::SpawnPlayerVehicle(example, {5, 0.05f, 5}, facingRight);

    EXPECT_EQ(VehicleSceneManager::ActivePlayerVehicle(), &car);
    EXPECT_EQ(car.Obj().Tag(), "Player");
    EXPECT_TRUE(car.canControl);
    EXPECT_TRUE(car.engineRunning);
    EXPECT_EQ(car.Obj().Position(), glm::vec3(5, 0.05f, 5));
    for (AudioSource* s : car.AudioHolder()->GetComponentsInChildren<AudioSource>())
        EXPECT_NE(s->clip, nullptr) << s->Obj().Name();
    // The message is evaluated only on failure, so front() is not called on an empty history.
    EXPECT_TRUE(Log::History().empty()) << Log::History().front().text;

    car.HoldInputs({1, 0, 0, 0, 0});
    Seconds(2.0f);
    EXPECT_GT(car.Obj().Position().x, 15.0f);  // drove off the way it was turned: +X
}

TEST_F(VehicleSceneManagerTest, SpawnsHeldWhenAskedAndForgetsADestroyedCar) {
    CarController& car = VehicleSceneManager::SpawnPlayerVehicle(TestCar(), {0, 0.05f, 0}, glm::quat(1, 0, 0, 0),
                                                                 /*controllable=*/false, /*engineRunning=*/false);
    EXPECT_FALSE(car.canControl);
    EXPECT_FALSE(car.engineRunning);
    world.Destroy(car.Obj());
    Steps(1);
    EXPECT_EQ(VehicleSceneManager::ActivePlayerVehicle(), nullptr);
}

TEST_F(VehicleSceneManagerTest, FindsACarTaggedPlayerWhenNoneWasRegistered) {
    CarController& other = SpawnCar({10, 0.05f, 0});
    EXPECT_EQ(VehicleSceneManager::ActivePlayerVehicle(), nullptr);
    CarController& player = SpawnCar();
    player.Obj().SetTag("Player");
    EXPECT_EQ(VehicleSceneManager::ActivePlayerVehicle(), &player);
    // A registered car wins over a tagged one: player still carries the tag, yet other is
    // returned.
    VehicleSceneManager::RegisterPlayerVehicle(&other);
    EXPECT_EQ(VehicleSceneManager::ActivePlayerVehicle(), &other);
}

TEST_F(VehicleSceneManagerTest, ATemplateWithoutACarIsRefused) {
    // This template's builder adds nothing to its object, so there is no CarController to hand
    // back.
    Template empty{"Crate", [](SceneObject&) {}};
    EXPECT_THROW(VehicleSceneManager::SpawnPlayerVehicle(empty, {0, 0, 0}, glm::quat(1, 0, 0, 0)), std::invalid_argument);
}

}  // namespace
