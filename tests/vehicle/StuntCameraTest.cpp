/*
 * Spawns a real simulated car, hands it to a camera with SetTarget, and then checks how the camera
 * behaves as the world is stepped. The parameterised test freezes a car in one state and follows
 * TPSDistance and TPSHeight as they glide to that state's values. The other test lets the car
 * drive away and expects a finish camera that turns towards it without moving.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "vehicle/StuntCamera.hpp"
#include "vehicle/StuntCarTrack.hpp"

namespace rr::test {
namespace {

class StuntCameraTest : public StuntCarFixture {
protected:
    StuntCamera& MakeCamera(StuntCar& car) {
        StuntCamera& camera = scene.CreateObject("ChaseCamera").AddComponent<StuntCamera>();
        camera.SetTarget(&car);
        return camera;
    }
};

struct CameraCase {
    const char* name;
    bool inAir;
    int direction;
    bool wrecked;
    float distance;  // where TPSDistance ends, starting from 7
    float height;    // where TPSHeight ends, starting from 2.5
};

class StuntCameraDistanceTest : public ::testing::TestWithParam<CameraCase>, public StuntCarTrack {};

TEST_P(StuntCameraDistanceTest, ThirdPersonGlidesToTheDistanceOfTheCarsState) {
    const CameraCase& c = GetParam();
    StuntCar& car = Spawn(Car(), {0, c.inAir ? 50.0f : 0.05f, 0});
    // A kinematic body neither falls nor rolls, so the car stays in the chosen state for the whole
    // run, even 50 m up.
    car.Body().SetKinematic(true);
    car.direction = c.direction;
    car.IsCarDestroyed = c.wrecked;
    StuntCamera& camera = scene.CreateObject("ChaseCamera").AddComponent<StuntCamera>();
    camera.SetTarget(&car);
    EXPECT_FLOAT_EQ(camera.OriginalTPSDistance, 6.0f);
    EXPECT_FLOAT_EQ(camera.OriginalTPSHeight, 2.0f);
    // Both values start away from the originals of 6 and 2, so a glide back to them shows up as
    // well as a glide outwards.
    camera.TPSDistance = 7.0f;
    camera.TPSHeight = 2.5f;

    Steps(1);
    if (c.distance != 7.0f) {
        // One frame of 0.02 s moves a share of the way, never all of it.
        const float rate = c.wrecked ? 3.0f : 1.0f;
        // For the wreck this is 7 + 3 * 3 * 0.02 = 7.18; on the ground it is 7 - 1 * 0.02 = 6.98.
        EXPECT_NEAR(camera.TPSDistance, 7.0f + (c.distance - 7.0f) * rate * 0.02f, 1e-4f);
    }
    Seconds(8.0f);
    EXPECT_NEAR(camera.TPSDistance, c.distance, 0.01f);
    EXPECT_NEAR(camera.TPSHeight, c.height, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    States, StuntCameraDistanceTest,
    ::testing::Values(CameraCase{"OnTheGround", false, 1, false, 6.0f, 2.0f},
                      CameraCase{"InTheAir", true, 1, false, 8.0f, 3.0f},
                      CameraCase{"ReversingThroughTheAir", true, -1, false, 7.0f, 2.5f},
                      CameraCase{"ReversingOnTheGround", false, -1, false, 6.0f, 2.0f},
                      CameraCase{"Wrecked", false, 1, true, 10.0f, 5.0f},
                      CameraCase{"WreckedInTheAir", true, -1, true, 10.0f, 5.0f}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

TEST_F(StuntCameraTest, FinishModeStandsStillAndWatchesTheCar) {
    StuntCar& car = Spawn();
    StuntCamera& camera = MakeCamera(car);
    Seconds(0.5f);
    camera.SetMode(6);
    EXPECT_EQ(camera.cameraMode, StuntCamera::Finish);
    // The position is recorded only after a step in the new mode, so a move made on entering it
    // does not count.
    Steps(1);
    const glm::vec3 standing = camera.Obj().Position();
    car.HoldInputs(DriveInputs{1.0f, 0.0f, 0.5f, 0.0f, 0.0f});
    Seconds(3.0f);

    EXPECT_GT(glm::length(car.Obj().Position()), 10.0f);
    EXPECT_EQ(camera.Obj().Position(), standing);
    const glm::vec3 toCar = glm::normalize(car.Obj().Position() - standing);
    // 0.999 is the cosine of about 2.6 degrees.
    EXPECT_GT(glm::dot(camera.Obj().Forward(), toCar), 0.999f);
}

}  // namespace
}  // namespace rr::test
