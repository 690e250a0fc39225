#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "support/TempFolder.hpp"
#include "vehicle/StuntCarTrack.hpp"
#include "vehicle/StuntCinematicCamera.hpp"

namespace rr::test {
namespace {

class StuntCinematicCameraTest : public StuntCarFixture {
protected:
    StuntCinematicCamera& camera = StuntCinematicCamera::AddTo(scene.CreateObject("Cameras"));
    Animator& animator = *camera.animator.Get();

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
    EXPECT_EQ(fired, (std::vector<std::string>{"ChangeAnimation1", "ChangeAnimation2", "ChangeAnimation", "ChangeAnimation1"}));
    EXPECT_EQ(camera.currentTrigger, 1);
}

TEST_F(StuntCinematicCameraTest, SetCinematicCameraSwapsTheShotSets) {
    ASSERT_NE(camera.defaultAnimator, nullptr);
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
    TempFolder folder;
    const std::string file = folder.Write("shots.json", R"({"shots": [], "defaultAnimator": 3})").string();
    camera.LoadShots(file);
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
