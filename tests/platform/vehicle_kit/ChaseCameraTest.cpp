/*
 * Drives the chase camera and its cinematic partner frame by frame and checks where the eye ends
 * up relative to the car. The base fixture spawns a car and targets it; one derived fixture
 * freezes the car and puts boxes in the camera's way, another adds a cinematic camera with two
 * animator controllers. Tests pick a mode, run a number of frames and compare positions, so the
 * frame counts are part of what they check: one frame for things that must happen at once, many
 * for things that ease.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CarFixture.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/vehicle_kit/ChaseCamera.hpp"
#include "platform/render/Camera.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"

using namespace rr;
using rr::test::CarFixture;

namespace {

// Ticks at a display rate of 60 per second, unlike Steps, which uses the fixed physics delta: 180
// frames are 3 seconds.
void Frames(World& world, int n) {
    for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
}

// Leaves height out, so that the trailing distance and the height can be checked apart.
float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class ChaseCameraTest : public CarFixture {
protected:
    // The members below are initialised before this body runs, so both car and camera exist here.
    ChaseCameraTest() { camera.SetTarget(&car); }

    glm::vec3 Eye() const { return camera.Obj().Position(); }
    // The camera looks at the car: the car is (nearly) straight ahead of it.
    bool LooksAtCar() const {
        // A dot product above 0.95 allows about 18 degrees between the view direction and the car.
        const glm::vec3 toCar = glm::normalize(car.Obj().Position() - Eye());
        return glm::dot(camera.Obj().Forward(), toCar) > 0.95f;
    }

    CarController& car = SpawnCar();
    ChaseCamera& camera = scene.CreateObject("VehicleCamera").AddComponent<ChaseCamera>();
};

TEST_F(ChaseCameraTest, ThirdPersonTrailsBehindAndAboveAtItsDistances) {
    EXPECT_EQ(camera.cameraMode, CameraMode::ThirdPerson);
    EXPECT_FLOAT_EQ(camera.TPSDistance, 6.0f);
    EXPECT_FLOAT_EQ(camera.TPSHeight, 2.0f);
    car.HoldInputs({1, 0, 0, 0, 0});
    Frames(world, 180);
    EXPECT_NEAR(FlatDistance(Eye(), car.Obj().Position()), 6.0f, 0.3f);
    EXPECT_NEAR(Eye().y - car.Obj().Position().y, 2.0f, 0.3f);
    EXPECT_GT(Eye().z, car.Obj().Position().z);  // behind: the car drives towards -Z
    EXPECT_TRUE(LooksAtCar());
}

TEST_F(ChaseCameraTest, SwingsRoundSmoothlyAfterTheCarTurns) {
    Frames(world, 10);
    // A quarter turn about +Y takes forward from -Z to -X, so behind the car is now +X. The
    // position stays the same, which makes the camera swing round; after a distant teleport it
    // cuts instead, as a later test checks.
    car.Teleport(car.Obj().Position(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // now facing -X
    Frames(world, 1);
    EXPECT_LT(Eye().x - car.Obj().Position().x, 1.0f);  // not yet behind the new heading
    Frames(world, 240);
    EXPECT_NEAR(Eye().x - car.Obj().Position().x, 6.0f, 0.3f);
    EXPECT_TRUE(LooksAtCar());
}

TEST_F(ChaseCameraTest, FirstPersonWheelAndTopSitWhereTheirModesSay) {
    camera.ChangeCamera(CameraMode::FirstPerson);
    Frames(world, 1);
    EXPECT_NEAR(glm::length(Eye() - car.Obj().TransformPoint(car.Template().driverSeat)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(camera.Obj().Forward(), car.Obj().Forward()), 1.0f, 1e-4f);

    camera.ChangeCamera(CameraMode::Wheel);
    Frames(world, 1);
    EXPECT_LT(glm::length(Eye() - car.Obj().TransformPoint(car.Template().wheels[0].position)), 1.5f);

    camera.ChangeCamera(CameraMode::Top);
    Frames(world, 1);
    EXPECT_NEAR(Eye().y - car.Obj().Position().y, camera.topHeight, 1e-3f);
    // Looking almost straight down.
    EXPECT_LT(camera.Obj().Forward().y, -0.99f);
}

TEST_F(ChaseCameraTest, FixedCameraWaitsByTheRoadUntilTheCarIsFarAway) {
    camera.ChangeCamera(CameraMode::Fixed);
    Frames(world, 1);
    const glm::vec3 spot = Eye();
    car.HoldInputs({1, 0, 0, 0, 0});
    Frames(world, 60);
    // Exact equality on purpose: the fixed camera may turn but must not move at all while the car
    // is near.
    EXPECT_EQ(Eye(), spot);
    EXPECT_TRUE(LooksAtCar());
    // Ten more seconds at the same input take the car out of range, so the camera must have picked
    // a new spot near it.
    Frames(world, 600);
    EXPECT_NE(Eye(), spot);
    EXPECT_LT(glm::length(Eye() - car.Obj().Position()), camera.fixedCameraDistance + 1.0f);
}

TEST_F(ChaseCameraTest, ChangeCameraCyclesThroughTheModesSkippingCinematicWithoutOne) {
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        camera.ChangeCamera();
        seen.push_back(static_cast<int>(camera.cameraMode));
    }
    // Starting from ThirdPerson (0), the cycle passes over 4, Cinematic, because the scene has no
    // CinematicCamera, and wraps round to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 5, 0}));
}

TEST_F(ChaseCameraTest, OrbitMovesTheThirdPersonCameraOnlyWhileAllowed) {
    Frames(world, 5);
    camera.useOrbitInTPSCameraMode = false;
    camera.Orbit(90.0f, 0.0f);
    EXPECT_EQ(camera.OrbitYaw(), 0.0f);
    camera.useOrbitInTPSCameraMode = true;
    camera.Orbit(90.0f, 0.0f);
    Frames(world, 60);
    // At a yaw of 90 degrees the 6 m trail lies along x instead of z, so more than 4 m sideways
    // shows that most of the swing is done.
    EXPECT_GT(std::abs(Eye().x - car.Obj().Position().x), 4.0f);  // swung to the car's side
}

TEST_F(ChaseCameraTest, HoldsStillWhileTheTimeScaleIsZero) {
    car.HoldInputs({1, 0, 0.5f, 0, 0});
    Frames(world, 30);
    Time::SetTimeScale(0.0f);
    const glm::vec3 eye = Eye();
    Frames(world, 30);
    EXPECT_EQ(Eye(), eye);
    // The time scale is global and would stay at zero for later tests. The check above is an
    // EXPECT, not an ASSERT, so a failure there still reaches this line.
    Time::SetTimeScale(1.0f);
}

// The car stands still facing -Z, the camera 6 m behind it at +Z, when a piece of the world
// comes between them.
class ChaseCameraSceneryTest : public ChaseCameraTest {
protected:
    // A kinematic body is not moved by forces, so the car stays put while half a second of frames
    // lets the camera settle.
    ChaseCameraSceneryTest() {
        car.Body().SetKinematic(true);
        Frames(world, 30);
    }
    SceneObject& Box(const std::string& name, glm::vec3 center, glm::vec3 size) {
        SceneObject& box = scene.CreateObject(name);
        box.SetPosition(center);
        box.AddComponent<BoxCollider>(size);
        return box;
    }
    // Measures along z only, which is the trailing distance just as long as the car faces -Z.
    float Behind() const { return Eye().z - car.Obj().Position().z; }
};

TEST_F(ChaseCameraSceneryTest, PullsInFrontOfAWallAtOnceAndEasesBackOutOnceItIsGone) {
    ASSERT_NEAR(Behind(), 6.0f, 0.05f);
    SceneObject& wall = Box("Wall", {0, 2, 3.5f}, {20, 4, 0.4f});  // its near face 3.3 m behind
    Frames(world, 1);
    // The eye must stop TPSClearance short of the wall's near face within a single frame. The
    // lower bound that follows keeps it from collapsing onto the car.
    EXPECT_LT(Behind(), 3.3f - camera.TPSClearance + 0.05f);
    EXPECT_GT(Behind(), 2.0f);
    EXPECT_TRUE(LooksAtCar());

    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    Frames(world, 1);
    const float afterOneFrame = Behind();
    // A jump would already read 6 here.
    EXPECT_LT(afterOneFrame, 3.5f) << "it eases out, it does not jump back";
    Frames(world, 180);
    EXPECT_NEAR(Behind(), 6.0f, 0.05f);
}

TEST_F(ChaseCameraSceneryTest, RisesOverTheGroundBetweenItAndTheCarAtOnceAndNeverSinksIntoIt) {
    // A follow too slow to keep up, and the car lifted onto a 3 m block that reaches back
    // under the camera: only the ground keeps it out of the block.
    camera.TPSHeightDamping = 0.05f;
    // Centred at y 1.5 with a height of 3, its top is at y = 3. Along z it spans -3 to 11, which
    // covers both the car at 0 and the camera at 6.
    Box("Block", {0, 1.5f, 4}, {10, 3, 14});
    car.Obj().SetPosition(car.Obj().Position() + glm::vec3(0, 3, 0));
    Frames(world, 1);
    // The first frame only has to clear the top by TPSClearance; half a second later the eye rests
    // at TPSGroundClearance above it.
    EXPECT_GE(Eye().y, 3.0f + camera.TPSClearance - 1e-3f);
    Frames(world, 30);
    EXPECT_NEAR(Eye().y, 3.0f + camera.TPSGroundClearance, 0.05f);
    EXPECT_TRUE(LooksAtCar());
}

TEST_F(ChaseCameraSceneryTest, CutsToItsPlaceBehindTheCarWhenTheCarIsTeleportedAway) {
    const glm::quat west = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // facing -X
    car.Teleport({200, 0.05f, 0}, west);
    Frames(world, 1);
    // Facing -X puts the camera's place at +X. Being there after one frame, 200 m from where it
    // was, rules out easing.
    EXPECT_NEAR(Eye().x - car.Obj().Position().x, 6.0f, 0.05f);
    EXPECT_NEAR(Eye().z - car.Obj().Position().z, 0.0f, 0.05f);
    EXPECT_NEAR(Eye().y - car.Obj().Position().y, camera.TPSHeight, 0.05f);
    EXPECT_TRUE(LooksAtCar());
}

TEST_F(ChaseCameraSceneryTest, GivesItsFieldOfViewToTheCameraItMoves) {
    // Added after the chase camera has already run for 30 frames, so the value must reach a Camera
    // that turns up late.
    Camera& view = camera.Obj().AddComponent<Camera>();
    Frames(world, 1);
    EXPECT_FLOAT_EQ(view.fieldOfView, camera.TPSMinimumFOV);  // standing still
}

// A game's own mode, handed over by the camera.
struct FinishCamera : ChaseCamera {
    int otherUpdates = 0;
    CameraMode lastMode = CameraMode::ThirdPerson;

protected:
    // Only records the call and leaves the object where it is, so the test can tell that the base
    // class does not move it in an unknown mode either.
    void UpdateOtherMode(CameraMode mode, float) override {
        ++otherUpdates;
        lastMode = mode;
    }
};

TEST_F(ChaseCameraTest, AModeItDoesNotKnowGoesToUpdateOtherMode) {
    auto& finish = scene.CreateObject("FinishCamera").AddComponent<FinishCamera>();
    finish.SetTarget(&car);
    // Outside the range 0 to 5 that the cycling test covers.
    finish.ChangeCamera(static_cast<CameraMode>(6));
    const glm::vec3 eye = finish.Obj().Position();
    Frames(world, 3);
    EXPECT_EQ(finish.otherUpdates, 3);
    EXPECT_EQ(static_cast<int>(finish.lastMode), 6);
    EXPECT_EQ(finish.Obj().Position(), eye);
}

class CinematicCameraTest : public ChaseCameraTest {
protected:
    // A shot is matched to an animator state by name, so pan.state and the first AddState must
    // agree. Circle has no shot of its own, which is what the swapping test relies on. The mode is
    // switched last, once shots and controller are in place.
    CinematicCameraTest() {
        CinematicShot pan;
        pan.state = "Pan";
        // Offsets from the car: the shot slides from x 4 to x -4 while staying 6 m in front, as
        // the car faces -Z.
        pan.from = {4, 1, -6};
        pan.to = {-4, 1, -6};
        cinematic.shots = {pan};
        auto shots = std::make_shared<AnimatorController>("Intro");
        shots->AddState("Pan", 2.0f);
        intro = shots;
        auto orbit = std::make_shared<AnimatorController>("Countdown");
        orbit->AddState("Circle", 3.0f, true);
        countdown = orbit;
        cinematic.SetController(intro);
        camera.ChangeCamera(CameraMode::Cinematic);
    }

    CinematicCamera& cinematic = scene.CreateObject("CinematicCamera").AddComponent<CinematicCamera>();
    std::shared_ptr<const AnimatorController> intro;
    std::shared_ptr<const AnimatorController> countdown;
};

TEST_F(CinematicCameraTest, TheAnimatorsStatePicksTheShotAndItsProgressMovesAlongIt) {
    Frames(world, 1);
    const glm::vec3 car0 = car.Obj().Position();
    EXPECT_NEAR(Eye().x - car0.x, 4.0f, 0.1f);
    // 60 of 120 frames give a progress of 0.5, so x is 4 - 8 * 0.5 = 0. After the first frame it
    // was about 4 - 8 / 120 = 3.93, inside the 0.1 tolerance.
    Frames(world, 59);  // one of the shot's two seconds
    EXPECT_NEAR(Eye().x - car.Obj().Position().x, 0.0f, 0.2f);
    EXPECT_NEAR(Eye().z - car.Obj().Position().z, -6.0f, 0.05f);
    EXPECT_TRUE(LooksAtCar());
    EXPECT_EQ(cinematic.Obj().Position(), Eye());
}

TEST_F(CinematicCameraTest, SwappingTheControllerSwapsTheShots) {
    cinematic.SetController(countdown);
    Frames(world, 30);
    EXPECT_EQ(cinematic.GetAnimator()->CurrentStateName(), "Circle");
    // With no shot named Circle, the camera falls back to an orbit round the car at orbitRadius
    // and orbitHeight.
    EXPECT_NEAR(FlatDistance(Eye(), car.Obj().Position()), cinematic.orbitRadius, 0.05f);
    EXPECT_NEAR(Eye().y - car.Obj().Position().y, cinematic.orbitHeight, 0.05f);
}

TEST_F(CinematicCameraTest, ChangeCameraNowIncludesCinematic) {
    // The fixture leaves the mode at Cinematic, so step back to the one before it in the cycle
    // first.
    camera.ChangeCamera(CameraMode::Fixed);
    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, CameraMode::Cinematic);
}

}  // namespace
