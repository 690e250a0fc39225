/*
 * Walks a cut scene through a ticked world and checks the time scale and which camera shows. The
 * fixture links a hidden shot to the cut scene and tags a player object. Each test then raises the
 * volume's trigger by hand and advances frames counted in real time. The time scale is read and
 * set through the static Time, so a test sees changes made by the cut scene and by its own
 * simulated pause alike.
 */
#include "level_run/CutScene.hpp"

#include <gtest/gtest.h>

#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Camera.hpp"

namespace rr {
namespace {

class CutSceneTest : public ::testing::Test {
protected:
    CutSceneTest() {
        shot.SetActive(false);
        cut.CutSceneCamera = &shot;
        player.SetTag("Player");
        Frames(1);  // the cut scene takes the main camera before its first frame
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number loses none: 0.55 s gives 33 frames and 2.4 s gives 144.
    void RealSeconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    bool MainCameraOn() const { return camera.Enabled(); }

    // Members are built in this order and each reference comes from one above it, so the world
    // must stay first. It is also destroyed last.
    World world;
    Scene& scene = world.CreateScene("level");
    SceneObject& mainCamera = scene.CreateObject("Main Camera");
    Camera& camera = mainCamera.AddComponent<Camera>();
    SceneObject& shot = scene.CreateObject("CutSceneCamera");
    Camera& shotCamera = shot.AddComponent<Camera>();
    SceneObject& volume = scene.CreateObject("CutScene");
    CutScene& cut = volume.AddComponent<CutScene>();
    SceneObject& player = scene.CreateObject("Car");
};

TEST_F(CutSceneTest, TheCarEnteringSlowsTheGameForThreeRealSecondsFromItsOwnCamera) {
    ASSERT_EQ(cut.cam.Get(), &camera);
    const double gameStart = Time::Now();
    volume.RaiseTriggerEntered(player);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_TRUE(shot.ActiveSelf());
    EXPECT_TRUE(MainCameraOn()) << "the main camera stays until the fade has covered the switch";

    RealSeconds(0.55);
    EXPECT_FALSE(MainCameraOn());
    RealSeconds(2.4);  // 2.95 s
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f);
    EXPECT_TRUE(shot.ActiveSelf());
    // At a tenth of normal speed, 2.95 real seconds advance game time by 2.95 * 0.1 = 0.295 s.
    EXPECT_NEAR(Time::Now() - gameStart, 0.295, 0.01) << "the game barely moved";
    RealSeconds(0.1);  // 3.05 s
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(MainCameraOn());
    EXPECT_FALSE(shot.ActiveSelf());
}

TEST_F(CutSceneTest, APauseDuringTheCutSceneEndsTheShotButKeepsTheGamePaused) {
    volume.RaiseTriggerEntered(player);
    RealSeconds(1.0);
    Time::SetTimeScale(0.0f);  // the pause panel opens
    // 1.0 + 2.1 = 3.1 real seconds after the entry, so the shot's end has passed although the time
    // scale is zero.
    RealSeconds(2.1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f) << "the game must not run on behind the pause panel";
    EXPECT_TRUE(MainCameraOn());
    EXPECT_FALSE(shot.ActiveSelf());
}

TEST_F(CutSceneTest, OnlyThePlayersCarStartsItAndEveryEntryPlaysItAgain) {
    SceneObject& other = scene.CreateObject("Rock");
    volume.RaiseTriggerEntered(other);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(shot.ActiveSelf());

    for (int entry = 0; entry < 2; ++entry) {
        volume.RaiseTriggerEntered(player);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.1f) << entry;
        // Running past the three seconds lets the first showing finish, so the second entry starts
        // from normal speed.
        RealSeconds(3.1);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << entry;
    }
}

}  // namespace
}  // namespace rr
