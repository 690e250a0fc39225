// The chase camera on the real levels: the game's own world and Bullet colliders, every
// shipped level driven by the autopilot from the countdown through its kickers, ramps,
// banked turns and obstacles to the finish, and a fall off the side that ends in a respawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <string>

#include "LevelRunFixture.hpp"
#include "level_run/Level.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/vehicle_kit/CameraMode.hpp"
#include "platform/vehicle_kit/CinematicCamera.hpp"
#include "vehicle/StuntCamera.hpp"

namespace rr {
namespace {

const glm::vec3 kUp(0.0f, 1.0f, 0.0f);

class StuntCameraOnTrackTest : public test::LevelRunFixture {
protected:
    StuntCamera& Camera() const { return *StuntCamera::Instance; }
    glm::vec3 Eye() const { return Camera().Obj().Position(); }
    glm::vec3 Focus() const { return Car().Obj().Position() + kUp * Camera().TPSLookHeight; }

    // What is wrong with the camera's view of the car now, or "" when nothing is. Checked
    // with the world's plain ray cast (everything solid but the car) and a point probe.
    std::string Fault() const {
        PhysicsWorld& physics = *PhysicsWorld::Current();
        const glm::vec3 sight = Eye() - Focus();
        const float length = glm::length(sight);
        if (length > 1e-3f) {
            const LayerMask notTheCar = kAllLayers & ~LayerBit(StuntCar::kCarLayer);
            if (auto hit = physics.Raycast(Focus(), sight, length, notTheCar))
                return "the line from the car to the camera goes through " + hit->object->Name() + " " +
                       std::to_string(hit->distance) + " m from the car, the camera " + std::to_string(length);
        }
        if (physics.SceneryOverlaps(Eye(), 0.0f, &Car().Obj())) return "the camera is inside the scenery";
        return "";
    }

    // The third-person camera stands over the road beneath it, never in or just above it.
    std::string TooLow() const {
        const auto ground = PhysicsWorld::Current()->RaycastScenery(Eye(), -kUp, Camera().TPSClearance * 0.9f,
                                                                    &Car().Obj());
        return ground ? "the camera is " + std::to_string(ground->distance) + " m over " + ground->object->Name() : "";
    }

    std::string Where() const {
        const glm::vec3 car = Car().Obj().Position();
        const glm::vec3 eye = Eye();
        return " (car at " + std::to_string(car.x) + ", " + std::to_string(car.y) + ", " + std::to_string(car.z) +
               "; camera at " + std::to_string(eye.x) + ", " + std::to_string(eye.y) + ", " + std::to_string(eye.z) +
               "; mode " + std::to_string(static_cast<int>(Camera().cameraMode)) + ")";
    }
};

class StuntCameraDriveTest : public StuntCameraOnTrackTest, public ::testing::WithParamInterface<int> {};

TEST_P(StuntCameraDriveTest, NeverLooksThroughTheTrackFromTheCountdownToTheFinish) {
    StartLevel(GetParam());
    int countdownFrames = 0;
    while (Car().Body().IsKinematic() && countdownFrames < kRunFrameLimit) {
        Frame();
        ++countdownFrames;
        ASSERT_EQ(Fault(), "") << "in the countdown, frame " << countdownFrames << Where();
    }
    ASSERT_FALSE(Car().Body().IsKinematic()) << "the countdown never released the car";

    LevelData().DriveWithAutopilot();
    int airFrames = 0;
    int frame = 0;
    for (; frame < 60 * 120 && !Run().missionCompleted; ++frame) {
        Frame();
        if (Camera().cameraMode != CameraMode::ThirdPerson) continue;
        if (Car().CarInAir) ++airFrames;
        ASSERT_EQ(Fault(), "") << "driving, frame " << frame << Where();
        ASSERT_EQ(TooLow(), "") << "driving, frame " << frame << Where();
    }
    EXPECT_TRUE(Run().missionCompleted) << "the autopilot did not finish the level" << Where();
    EXPECT_GT(airFrames, 60) << "the drive should have flown its jumps";
}

int ShippedLevels() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RAMPRUSH_SOURCE_ASSETS) + "/levels"))
        count += entry.path().extension() == ".json";
    return count;
}

INSTANTIATE_TEST_SUITE_P(Levels, StuntCameraDriveTest, ::testing::Range(0, ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST_F(StuntCameraOnTrackTest, CutsToItsPlaceBehindTheCarInTheFrameOfARespawn) {
    StartDriving(0);
    Seconds(1.0);
    // Over the rail and off the side: the car falls below the road, the camera after it.
    const SceneObject& spawn = *LevelData().SpawnPoint.Get();
    Car().Teleport(spawn.Position() + spawn.Rotation() * glm::vec3(14.0f, 1.0f, -20.0f), spawn.Rotation());
    const std::uint64_t teleports = Car().TeleportCount();
    ASSERT_GE(FramesUntil([&] { return Car().TeleportCount() != teleports; }, 60 * 10), 0)
        << "the fall never ended in a respawn" << Where();

    const glm::vec3 car = Car().Obj().Position();
    EXPECT_LT(glm::length(car - spawn.Position()), 1.0f) << "the respawn should bring the car back to its start";
    const glm::vec3 back = Eye() - car;
    const glm::vec3 forward = Car().Obj().Forward();
    const glm::vec3 flatBack(back.x, 0.0f, back.z);
    EXPECT_LT(glm::dot(glm::normalize(flatBack), glm::normalize(glm::vec3(forward.x, 0.0f, forward.z))), -0.99f)
        << "the camera should be straight behind the car" << Where();
    EXPECT_NEAR(glm::length(flatBack), Camera().TPSDistance, 0.5f) << Where();
    EXPECT_GT(back.y, 1.0f) << "the camera should be above the car, not down where it fell" << Where();
    EXPECT_EQ(Fault(), "") << Where();
}

}  // namespace
}  // namespace rr
