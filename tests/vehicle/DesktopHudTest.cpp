// The HUD of a player at the keyboard: the touch controls make way for lives, speed,
// boost and progress, which follow the run; a touch brings the touch controls back.
#include "vehicle/DesktopHud.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "level_run/LevelRunFixture.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "platform/vehicle_kit/MobileControls.hpp"

namespace rr {
namespace {

class DesktopHudTest : public test::LevelRunFixture {
protected:
    DesktopHud& Hud() const { return *DesktopHud::Instance; }
    bool TouchControlsShown() const {
        const SceneObject* panel = MobileControls::Instance->panel.Get();
        return panel && panel->ActiveInHierarchy();
    }
    void Throttle(bool on) {
        Input::SetKey(Key::Up, on);
        Frames(2);
    }
};

TEST_F(DesktopHudTest, KeysHideTheTouchControlsAndATouchBringsThemBack) {
    StartDriving(0);
    Frame();
    EXPECT_FALSE(Hud().Shown()) << "no device has spoken yet";
    EXPECT_TRUE(TouchControlsShown());
    Throttle(true);
    EXPECT_TRUE(Hud().Shown());
    EXPECT_FALSE(TouchControlsShown());
    Throttle(false);
    Input::BeginTouch(1, {640.0f, 300.0f});
    Frames(2);
    EXPECT_FALSE(Hud().Shown());
    EXPECT_TRUE(TouchControlsShown());
}

TEST_F(DesktopHudTest, LivesSpeedAndProgressFollowTheRun) {
    StartDriving(0);
    Throttle(true);
    EXPECT_EQ(Text("LivesText"), "LIVES 2");
    const float startProgress = Hud().Progress();
    Seconds(3);
    EXPECT_GT(Hud().Kmh(), 30.0f);
    EXPECT_NEAR(Hud().Kmh(), Car().speed, 0.01f);
    EXPECT_EQ(Text("SpeedText"), std::to_string(int(std::lround(Hud().Kmh()))) + " KM/H");
    const float midProgress = Hud().Progress();
    EXPECT_GT(midProgress, startProgress + 0.05f);
    EXPECT_NEAR(Find("ProgressFill")->GetComponent<Image>()->FillAmount(), midProgress, 1e-6f);
    Seconds(2);
    EXPECT_GT(Hud().Progress(), midProgress);
    EXPECT_NEAR(Find("BoostFill")->GetComponent<Image>()->FillAmount(), Car().nosAmount, 1e-6f);
    Crash();
    Seconds(4);
    EXPECT_EQ(Hud().Lives(), 1);
    EXPECT_EQ(Text("LivesText"), "LIVES 1");
}

// The route runs on past the finish line: the finish itself is the whole track.
TEST_F(DesktopHudTest, ProgressIsFullAtTheFinishLine) {
    StartDriving(0);
    Throttle(true);
    const SceneObject* finish = Find("FinishLine");
    ASSERT_NE(finish, nullptr);
    Car().Teleport(finish->Position(), finish->Rotation());
    Frames(2);
    EXPECT_NEAR(Hud().Progress(), 1.0f, 0.01f);
    EXPECT_EQ(Text("ProgressText"), "100%");
}

TEST_F(DesktopHudTest, TheFirstDriveOfASaveShowsTheKeysOnceAndThePauseAlways) {
    StartDriving(0);
    Frames(2);
    EXPECT_TRUE(Hud().HintShown());
    EXPECT_NE(Text("ControlsHintText").find("UP/W DRIVE"), std::string::npos) << Text("ControlsHintText");
    EXPECT_EQ(PreferenceStore::GetInt(DesktopHud::kHintShownKey), 1);
    Seconds(Hud().hintSeconds + 0.5f);
    EXPECT_FALSE(Hud().HintShown());
    StartDriving(0);
    Frames(2);
    EXPECT_FALSE(Hud().HintShown()) << "the save has seen it";
    Run().Pause();
    Seconds(0.5);
    EXPECT_NE(Text("PauseControlsHintText").find("ESCAPE/P PAUSE"), std::string::npos);
}

// The pause panel lists the keys itself; the first drive's hint would show through beside it.
TEST_F(DesktopHudTest, PausingDuringTheFirstDriveLeavesOnlyThePausePanelsKeys) {
    StartDriving(0);
    Frames(2);
    ASSERT_TRUE(Hud().HintShown());
    Run().Pause();
    Seconds(0.5);
    EXPECT_FALSE(Hud().HintShown());
    EXPECT_TRUE(Find("PauseControlsHintText")->ActiveInHierarchy());
}

}  // namespace
}  // namespace rr
