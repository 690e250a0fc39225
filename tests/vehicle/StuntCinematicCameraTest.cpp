/*
 * Tests the cinematic camera from two sides: how it switches shots, and what its picture shows.
 * The first fixture drives the camera directly and reads back the animator's triggers and
 * controller, including after loading a malformed shot file. The second runs once per car file: it
 * plays the states of both shot sets, projects the car's corners through the camera's pose after
 * each simulation step, and fails a shot at the first frame where a corner leaves the allowed
 * area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "support/TempFolder.hpp"
#include "vehicle/StuntCarTrack.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr::test {
namespace {

class StuntCinematicCameraTest : public StuntCarFixture {
protected:
    // Must stay declared before `animator`: members initialise in declaration order, and
    // `animator` is reached through this one.
    StuntCinematicCamera& camera = StuntCinematicCamera::AddTo(scene.CreateObject("Cameras"));
    Animator& animator = *camera.animator.Get();

    // Reading consumes the trigger, so a second call without a new shot change returns an empty
    // string. If two were set, the expectation fails but the loop carries on, and the later name
    // in kTriggers is returned.
    std::string FiredTrigger() {
        std::string fired;
        for (const char* name : StuntCinematicCamera::kTriggers) {
            if (!animator.IsTriggerSet(name)) continue;
            EXPECT_TRUE(fired.empty()) << "two shot triggers at once";
            fired = name;
            animator.ResetTrigger(name);
        }
        return fired;
    }
};

TEST_F(StuntCinematicCameraTest, ChangeAnimationFiresTheThreeShotTriggersInTurn) {
    std::vector<std::string> fired;
    for (int i = 0; i < 4; ++i) {
        camera.ChangeAnimation();
        fired.push_back(FiredTrigger());
    }
    // Three names and four calls show the wrap: the fourth call fires the first name again and
    // leaves the index at 1, as after the first call.
    EXPECT_EQ(fired, (std::vector<std::string>{"ChangeAnimation1", "ChangeAnimation2", "ChangeAnimation", "ChangeAnimation1"}));
    EXPECT_EQ(camera.currentTrigger, 1);
}

TEST_F(StuntCinematicCameraTest, SetCinematicCameraSwapsTheShotSets) {
    ASSERT_NE(camera.defaultAnimator, nullptr);
    // Were both sets the same controller, the swap checks below would pass without any swap.
    ASSERT_NE(camera.newAnimator, camera.defaultAnimator);
    EXPECT_EQ(animator.Controller(), camera.defaultAnimator);
    for (int id : {1, 2}) {
        camera.SetCinematicCamera(id);
        EXPECT_EQ(animator.Controller(), camera.newAnimator) << id;
    }
    camera.SetCinematicCamera(0);
    EXPECT_EQ(animator.Controller(), camera.defaultAnimator);
}

TEST_F(StuntCinematicCameraTest, TheGamesShotFileLoadsWithoutComplaint) {
    EXPECT_FALSE(camera.shots.empty());
    EXPECT_FALSE(Log::Contains("cinematic camera orbits"));
}

TEST_F(StuntCinematicCameraTest, ABrokenShotFileIsNamedAndTheCameraOrbitsInstead) {
    // The shot file is named like any data file, inside the data folder.
    TempFolder folder;
    folder.Write("cameras/shots.json", R"({"shots": [], "defaultAnimator": 3})");
    const std::filesystem::path root = AssetPaths::Root();
    AssetPaths::SetRoot(folder.Path());
    camera.LoadShots("cameras/shots.json");
    // The root is shared by the whole process, so it is put back before the assertions; a failing
    // ASSERT returns at once and would leave later tests reading from the temporary folder.
    AssetPaths::SetRoot(root);
    EXPECT_TRUE(Log::Contains("shots.json"));
    EXPECT_TRUE(Log::Contains("defaultAnimator"));
    EXPECT_TRUE(camera.shots.empty());
    ASSERT_NE(camera.defaultAnimator, nullptr);
    camera.SetCinematicCamera(1);
    camera.ChangeAnimation();
    EXPECT_EQ(FiredTrigger(), "ChangeAnimation1");
}

}  // namespace
}  // namespace rr::test

namespace rr::test {
namespace {

// The corners of what the player sees of a car, in the car's frame: its body, the extra
// boxes and the wheels.
std::vector<glm::vec3> CarCorners(const CarTemplate& car) {
    std::vector<glm::vec3> corners;
    auto addBox = [&](glm::vec3 center, glm::vec3 half) {
        // The three low bits of i choose the signs of x, y and z: i = 5 (binary 101) gives +x, -y,
        // +z.
        for (int i = 0; i < 8; ++i)
            corners.push_back(center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    };
    addBox(car.body.center, car.body.size * 0.5f);
    for (const CarTemplate::Box& box : car.extraBoxes) addBox(box.center, box.size * 0.5f);
    // The wheel's axle runs along x, so its box is half the width that way and a full radius in y
    // and z.
    for (const CarTemplate::Wheel& w : car.wheels) addBox(w.position, glm::vec3(w.width * 0.5f, w.radius, w.radius));
    return corners;
}

// The game's 1280 x 720 window; a corner may come no nearer an edge than a twentieth of the
// way from the centre.
constexpr float kAspect = 16.0f / 9.0f;
constexpr float kFrameMargin = 0.05f;

class ShotFramingTest : public StuntCarFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // How far out of the picture the worst corner of the car lies (0 inside the margin), the
    // camera where the cinematic camera puts it now.
    float Overshoot(const StuntCar& car, const std::vector<glm::vec3>& corners, std::string& why) const {
        glm::vec3 position;
        glm::quat rotation;
        float fieldOfView = 0.0f;
        // Without a pose nothing can be measured, so return a positive value that the caller
        // counts as a failure.
        if (!camera.Pose(position, rotation, fieldOfView)) {
            why = "no pose";
            return 1.0f;
        }
        const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation));
        const glm::mat4 projection = glm::perspective(glm::radians(fieldOfView), kAspect, 0.1f, 1000.0f);
        float worst = 0.0f;
        for (glm::vec3 local : corners) {
            const glm::vec4 clip = projection * view * glm::vec4(car.Obj().TransformPoint(local), 1.0f);
            // Here w is the corner's depth in front of the camera. At or behind the near plane the
            // division below would blow up or mirror the point, possibly back into the picture.
            if (clip.w <= 0.1f) {
                why = "a corner behind the camera";
                return 1.0f;
            }
            // After the division the picture's edges lie at -1 and 1, so the limit is 0.95: a
            // corner at x = 0.97, y = 0.3 is out by 0.02.
            const float out = std::max(std::abs(clip.x / clip.w), std::abs(clip.y / clip.w)) - (1.0f - kFrameMargin);
            if (out > worst) {
                worst = out;
                why = "a corner at " + std::to_string(clip.x / clip.w) + ", " + std::to_string(clip.y / clip.w);
            }
        }
        return worst;
    }

    StuntCinematicCamera& camera = StuntCinematicCamera::AddTo(scene.CreateObject("Cameras"));
};

TEST_P(ShotFramingTest, EveryShotKeepsTheWholeCarInFrame) {
    StuntCar& car = Spawn(Car("cars/" + GetParam()));
    // Keeps gravity and collisions from moving the car while the shots play.
    car.Body().SetKinematic(true);
    camera.SetTarget(&car);
    const std::vector<glm::vec3> corners = CarCorners(car.Template());
    Animator& animator = *camera.animator.Get();
    for (int set : {0, 1}) {
        camera.SetCinematicCamera(set);
        for (const AnimatorState& state : animator.Controller()->States()) {
            animator.Play(state.name);
            // The state is checked after one step, which also updates the camera before the first
            // measurement.
            Steps(1);
            ASSERT_TRUE(animator.IsInState(state.name)) << state.name;
            // Through the whole shot, a frame at a time.
            for (float t = 0.0f; t <= state.length; t += Clock::kFixedDelta) {
                std::string why;
                if (Overshoot(car, corners, why) > 0.0f) {
                    ADD_FAILURE() << state.name << " at " << animator.NormalizedTime() << " of the shot: " << why;
                    // One report per shot is enough; ADD_FAILURE does not end the test, so the
                    // remaining shots still run.
                    break;
                }
                Steps(1);
            }
        }
    }
}

std::vector<std::string> CarFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(RAMPRUSH_SOURCE_ASSETS) + "/cars"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting keeps the test order stable between machines.
    std::sort(files.begin(), files.end());
    return files;
}

// Names each case by its file name up to the first dot, so "van.json" becomes "van". GoogleTest
// needs these names to be unique and free of dots, so two car files must not share the part before
// the first dot.
INSTANTIATE_TEST_SUITE_P(Cars, ShotFramingTest, ::testing::ValuesIn(CarFiles()), [](const auto& info) {
    return info.param.substr(0, info.param.find('.'));
});

}  // namespace
}  // namespace rr::test
