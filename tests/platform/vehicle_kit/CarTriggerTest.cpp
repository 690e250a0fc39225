#include <gtest/gtest.h>

#include "CarFixture.hpp"

using namespace rr;
using rr::test::CarFixture;

namespace {

struct Entries : Component {
    std::vector<std::string> entered;
    int exits = 0;

protected:
    void OnTriggerEntered(SceneObject& other) override { entered.push_back(other.Tag()); }
    void OnTriggerExited(SceneObject&) override { ++exits; }
};

// A checkpoint across the road, tall enough to reach the chassis (wheels are rays and never
// enter a trigger).
class CarTriggerTest : public CarFixture {
protected:
    CarTriggerTest() {
        gate.SetTag("checkpoint");
        gate.SetPosition({0, 1.5f, -30});
        gate.AddComponent<BoxCollider>(glm::vec3(10, 3, 2)).isTrigger = true;
        car.Obj().SetTag("Player");
    }

    // Drives from the start through the gate and well past it, checking the wheels keep
    // their grip on the road under it.
    void DriveThrough() {
        car.Teleport({0, 0.05f, 0}, glm::quat(1, 0, 0, 0));
        car.HoldInputs({1, 0, 0, 0, 0});
        while (car.Obj().Position().z > -60.0f) {
            Steps(1);
            if (std::abs(car.Obj().Position().z + 30.0f) < 3.0f) {
                ASSERT_EQ(car.GroundedWheelCount(), 4);
            }
        }
    }

    SceneObject& gate = scene.CreateObject("Checkpoint");
    Entries& gateLog = gate.AddComponent<Entries>();
    CarController& car = SpawnCar();
    Entries& carLog = car.Obj().AddComponent<Entries>();
};

TEST_F(CarTriggerTest, FiresOncePerPassOnBothWithTheOthersTag) {
    Seconds(0.5f);
    DriveThrough();
    EXPECT_EQ(gateLog.entered, std::vector<std::string>{"Player"});
    EXPECT_EQ(carLog.entered, std::vector<std::string>{"checkpoint"});
    EXPECT_EQ(gateLog.exits, 1);
    DriveThrough();
    EXPECT_EQ(gateLog.entered.size(), 2u);
    EXPECT_EQ(carLog.entered.size(), 2u);
    EXPECT_EQ(carLog.exits, 2);
}

TEST_F(CarTriggerTest, EnterNearestTriggerActsAsIfTheCarDroveIn) {
    Seconds(0.5f);
    EXPECT_EQ(PhysicsWorld::Current()->EnterNearestTrigger(car.Obj(), "checkpoint"), &gate);
    EXPECT_EQ(gateLog.entered, std::vector<std::string>{"Player"});
    EXPECT_EQ(carLog.entered, std::vector<std::string>{"checkpoint"});
    EXPECT_NEAR(car.Obj().Position().z, 0.0f, 0.01f);
}

}  // namespace
