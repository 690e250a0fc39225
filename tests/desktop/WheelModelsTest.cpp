// The wheels a player sees (the tyre and the spoked rim under each wheel object) roll with the
// car's speed and turn with the steering, frame after frame.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/DriveInputs.hpp"
#include "vehicle/CarBodyModel.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

DriveInputs Drive(float throttle, float steer = 0.0f, float brake = 0.0f) {
    DriveInputs in;
    in.throttle = throttle;
    in.steer = steer;
    in.brake = brake;
    return in;
}

struct WheelView {
    const SceneObject* spoke = nullptr;
    float radius = 0.0f;
    bool steers = false;
};

class WheelModelsTest : public StuntCarFixture {
protected:
    std::vector<WheelView> WheelsOf(const StuntCar& car) {
        std::vector<WheelView> views;
        for (const CarTemplate::Wheel& w : car.Template().wheels) {
            const SceneObject* spoke = car.Obj().Find("Wheels/" + w.name + "/" + CarBodyModel::kModelName + "/" + CarBodyModel::kRimName);
            EXPECT_NE(spoke, nullptr) << "no spoke on wheel " << w.name;
            if (spoke) views.push_back({spoke, w.radius, w.steer});
        }
        return views;
    }

    // A direction of the spoke in the car's own frame (+X right, +Y up, -Z ahead).
    static glm::vec3 InCarFrame(const StuntCar& car, const SceneObject& spoke, glm::vec3 local) {
        return glm::inverse(car.Obj().Rotation()) * (spoke.Rotation() * local);
    }
    // The spoke's long side turns in the wheel's plane as the wheel rolls.
    static float SpinAngle(const StuntCar& car, const WheelView& w) {
        const glm::vec3 along = InCarFrame(car, *w.spoke, {1, 0, 0});
        return std::atan2(along.z, along.y);
    }
    // Degrees the axle is turned from the car's right, positive when the wheel points right.
    static float SteerDegrees(const StuntCar& car, const WheelView& w) {
        const glm::vec3 axle = InCarFrame(car, *w.spoke, {0, -1, 0});  // the model stands the cylinder on its side
        return glm::degrees(std::atan2(axle.z, axle.x));
    }
};

float Wrapped(float a) {
    while (a > glm::pi<float>()) a -= glm::two_pi<float>();
    while (a < -glm::pi<float>()) a += glm::two_pi<float>();
    return a;
}

TEST_F(WheelModelsTest, WheelsRollAtTheCarsSpeedAndStandStillWithIt) {
    StuntCar& car = Spawn();
    const std::vector<WheelView> wheels = WheelsOf(car);
    ASSERT_EQ(wheels.size(), car.Template().wheels.size());
    ASSERT_FALSE(wheels.empty());
    car.HoldInputs(Drive(0.7f));
    Seconds(3.0f);
    ASSERT_GT(car.ForwardSpeed(), 5.0f);

    // A few frames at a time (a spoke turns less than half a turn a frame at this speed).
    std::vector<float> turned(wheels.size(), 0.0f), last(wheels.size());
    for (size_t i = 0; i < wheels.size(); ++i) last[i] = SpinAngle(car, wheels[i]);
    float travelled = 0.0f;
    const int frames = 25;
    for (int f = 0; f < frames; ++f) {
        Steps(1);
        travelled += car.ForwardSpeed() * Clock::kFixedDelta;
        for (size_t i = 0; i < wheels.size(); ++i) {
            const float now = SpinAngle(car, wheels[i]);
            turned[i] += Wrapped(now - last[i]);
            last[i] = now;
        }
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
        const float rolled = travelled / wheels[i].radius;  // radians a tyre turns without slip
        EXPECT_NEAR(std::abs(turned[i]), rolled, 0.25f * rolled) << "wheel " << i;
        EXPECT_GT(turned[i] * turned[0], 0.0f) << "wheel " << i << " turns the other way";
    }

    car.HoldInputs(Drive(0.0f, 0.0f, 1.0f));
    ASSERT_GE(SecondsUntil([&] { return std::abs(car.ForwardSpeed()) < 0.05f; }, 10.0f), 0.0f);
    // Off the brake at once (held at a standstill, the gearbox would go into reverse).
    car.HoldInputs(Drive(0.0f));
    Seconds(0.5f);
    for (size_t i = 0; i < wheels.size(); ++i) last[i] = SpinAngle(car, wheels[i]);
    const glm::vec3 stoppedAt = car.Obj().Position();
    Seconds(1.0f);
    ASSERT_LT(glm::length(car.Obj().Position() - stoppedAt), 0.02f) << "the car did not stay put";
    for (size_t i = 0; i < wheels.size(); ++i)
        EXPECT_NEAR(Wrapped(SpinAngle(car, wheels[i]) - last[i]), 0.0f, 0.05f) << "wheel " << i << " turns at a standstill";
}

TEST_F(WheelModelsTest, SteeringWheelsPointWhereThePlayerSteersAndTheOthersStayStraight) {
    StuntCar& car = Spawn();
    const std::vector<WheelView> wheels = WheelsOf(car);
    ASSERT_FALSE(wheels.empty());
    car.HoldInputs(Drive(0.3f));
    Seconds(1.0f);
    for (const WheelView& w : wheels) EXPECT_NEAR(SteerDegrees(car, w), 0.0f, 0.5f);

    for (float steer : {1.0f, -1.0f}) {
        car.HoldInputs(Drive(0.3f, steer));
        Seconds(0.6f);
        ASSERT_GT(std::abs(car.steerAngle), 5.0f);
        for (const WheelView& w : wheels) {
            if (w.steers) {
                EXPECT_NEAR(SteerDegrees(car, w), car.steerAngle, 1.0f) << "steering " << steer;
                EXPECT_GT(SteerDegrees(car, w) * steer, 5.0f) << "a steering wheel points away from the turn";
            } else {
                EXPECT_NEAR(SteerDegrees(car, w), 0.0f, 0.5f) << "a fixed wheel turned";
            }
        }
    }
}

}  // namespace
}  // namespace rr::test
