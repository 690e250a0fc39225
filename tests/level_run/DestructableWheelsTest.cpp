/*
 * Throws the wheels off a driven car and checks that they return to rest three seconds later. Each
 * thrown wheel is paired by index with a rigid body and a rest transform on the car, and the two
 * helpers read those parallel lists. The fixture first drives the car away from where it was
 * built, so positions taken from the build place would show up as wrong.
 */
#include "level_run/DestructableWheels.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

class DestructableWheelsTest : public StuntCarFixture {
protected:
    void SetUp() override {
        car.HoldInputs(DriveInputs{1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
        Seconds(1.5f);  // away from where the car was built
        car.HoldInputs(DriveInputs{0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
        Seconds(2.0f);
        ASSERT_GT(glm::length(car.Obj().Position()), 5.0f);
        ASSERT_EQ(wheels.Wheels.size(), 4u);
    }

    // A wheel counts as flying only when it is active and its body is not kinematic; each true
    // result adds one.
    int Flying() const {
        int n = 0;
        for (size_t i = 0; i < wheels.Wheels.size(); ++i)
            n += wheels.Wheels[i].Get()->ActiveSelf() && !wheels.wheelRigidbodies[i].Get()->IsKinematic();
        return n;
    }
    // Resting means hidden, kinematic and within a thousandth of a unit of the rest transform,
    // wherever the car now is.
    bool AllResting() const {
        for (size_t i = 0; i < wheels.Wheels.size(); ++i) {
            const SceneObject& wheel = *wheels.Wheels[i].Get();
            const SceneObject& rest = *wheels.wheelTransforms[i].Get();
            if (wheel.ActiveSelf() || !wheels.wheelRigidbodies[i].Get()->IsKinematic()) return false;
            if (glm::length(wheel.Position() - rest.Position()) > 1e-3f) return false;
        }
        return true;
    }

    // The car must be declared before the wheels, whose reference is taken from it.
    StuntCar& car = Spawn();
    DestructableWheels& wheels = *car.destructableWheels.Get();
};

TEST_F(DestructableWheelsTest, WheelsFlyOffWhereTheCarIsAndAreBackInPlaceThreeSecondsLater) {
    ASSERT_EQ(Operations::Call("DestructableWheels.DestroyWheels").message(), "");
    EXPECT_EQ(Flying(), 4);
    for (size_t i = 0; i < wheels.Wheels.size(); ++i)
        EXPECT_LT(glm::length(wheels.Wheels[i].Get()->Position() - wheels.wheelTransforms[i].Get()->Position()), 1e-3f)
            << "wheel " << i << " leaves from its place on the car";
    // No time has passed since the throw, so this speed comes from the throw itself and not from
    // gravity.
    for (const Weak<RigidBody>& body : wheels.wheelRigidbodies) EXPECT_LT(body.Get()->Velocity().y, -1.0f) << "thrown down";

    // The car moves on while its wheels roll about.
    car.Teleport(car.Obj().Position() + glm::vec3(20, 0, 0), car.Obj().Rotation());
    // 2.8 s is just short of the reset, and the next 0.2 s completes the three seconds.
    Seconds(2.8f);
    EXPECT_EQ(Flying(), 4);
    Seconds(0.2f);
    EXPECT_TRUE(AllResting());
}

TEST_F(DestructableWheelsTest, ASecondThrowWithinThreeSecondsIsResetByTheFirstsTimer) {
    wheels.DestroyWheels();
    Seconds(1.0f);
    wheels.DestroyWheels();
    EXPECT_EQ(Flying(), 4);
    // Only 2.1 s have passed since the second throw, so its own timer cannot be what put the
    // wheels back.
    Seconds(2.1f);  // 3.1 s after the first throw
    EXPECT_TRUE(AllResting());
    Seconds(1.0f);  // the second reset finds them resting
    EXPECT_TRUE(AllResting());
}

}  // namespace
}  // namespace rr::test
