/*
 * Simulates fingers on a 1280x720 HUD and checks what the on-screen driving controls report to the
 * shared MobileInput state. The fixture builds the canvas, buttons and wheel by hand, and each
 * test that touches them queues touches in Input, runs a frame, then reads MobileInput::Current()
 * or the wheel's angle. Input, MobileInput and VehicleSettings are static, so they are reset on
 * both sides of every test. One test at the end uses no scene and covers the range check on the
 * stored control mode.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/vehicle_kit/MobileControls.hpp"
#include "platform/vehicle_kit/MobileDriveButton.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/vehicle_kit/MobileSteeringWheel.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

using namespace rr;

namespace {

// A 1280x720 screen with the driving controls: gas bottom right, left and right buttons
// bottom left, a steering wheel in their place for wheel mode.
class MobileControlsTest : public ::testing::Test {
protected:
    // The references to the scene objects are bound before this body runs, so the body just has to
    // give them their layout. MobileControls is added last, once the objects under its panel exist
    // and are placed.
    MobileControlsTest() {
        Input::Reset();
        MobileInput::Reset();
        VehicleSettings::Reset();
        VehicleSettings::SetController(ControllerType::Mobile);
        canvas.AddComponent<Canvas>();
        Place(gas.Obj(), {1180, 100}, {120, 120});
        Place(buttons, {200, 100}, {300, 120});
        Place(left.Obj(), {-75, 0}, {120, 120}, /*fromCentre=*/true);
        Place(right.Obj(), {75, 0}, {120, 120}, true);
        Place(wheel.Obj(), {200, 150}, {240, 240});
        controls.AddComponent<MobileControls>();
    }
    // The state reset here is static and outlives the world, so a finger still down at the end of
    // a test would otherwise reach the next one.
    ~MobileControlsTest() override {
        Input::Reset();
        MobileInput::Reset();
        VehicleSettings::Reset();
    }

    // Canvas units are screen pixels here, y up from the bottom left (or from the parent's
    // centre).
    static void Place(SceneObject& o, glm::vec2 at, glm::vec2 size, bool fromCentre = false) {
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        // With both anchors at zero the position counts from the parent's bottom left corner. Left
        // alone, the anchors keep it relative to the parent's centre: Left sits at 200 - 75 = 125
        // across and 100 up, the point the tests touch.
        if (!fromCentre) rect.anchorMin = rect.anchorMax = {0, 0};
    }
    // Touches are given with y down from the top, so canvas height 100 becomes 720 - 100 = 620.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return {canvasPoint.x, 720.0f - canvasPoint.y}; }

    // The tick comes first so that the components see touches queued since the last frame.
    // BeginFrame then ages them, which turns a new touch into a held one for the next tick.
    void Frame() {
        world.Tick(1.0 / 60.0);
        Input::BeginFrame();
    }

    // Members are built in the order they are declared, and each reference below is made from one
    // above it, so the world has to stay first and parents ahead of their children.
    World world;
    Scene& scene = world.CreateScene("hud");
    SceneObject& canvas = scene.CreateObject("Canvas");
    SceneObject& controls = canvas.CreateChild("ControllerPanel");
    MobileDriveButton& gas = controls.CreateChild("Gas").AddComponent<MobileDriveButton>(DriveControl::Gas);
    SceneObject& buttons = controls.CreateChild("SteeringButtons");
    MobileDriveButton& left = buttons.CreateChild("Left").AddComponent<MobileDriveButton>(DriveControl::Left);
    MobileDriveButton& right = buttons.CreateChild("Right").AddComponent<MobileDriveButton>(DriveControl::Right);
    MobileSteeringWheel& wheel = controls.CreateChild("SteeringWheel").AddComponent<MobileSteeringWheel>();
};

TEST_F(MobileControlsTest, ButtonsActWhileHeldAndSeveralAtOnce) {
    Input::BeginTouch(0, Screen({1180, 100}));
    Input::BeginTouch(1, Screen({125, 100}));
    Frame();
    EXPECT_EQ(MobileInput::Current().gas, 1.0f);
    EXPECT_EQ(MobileInput::Current().left, 1.0f);
    EXPECT_EQ(MobileInput::Current().right, 0.0f);
    Frame();  // still held, no longer "began"
    EXPECT_EQ(MobileInput::Current().gas, 1.0f);
    // Lifting finger 0 must release the gas and leave finger 1 holding the left button.
    Input::EndTouch(0, Screen({1180, 100}));
    Frame();
    EXPECT_EQ(MobileInput::Current().gas, 0.0f);
    EXPECT_EQ(MobileInput::Current().left, 1.0f);
}

TEST_F(MobileControlsTest, TheModeShowsButtonsOrTheWheel) {
    struct Case {
        MobileControlMode mode;
        bool buttons;
        bool wheel;
    };
    for (Case c : {Case{MobileControlMode::Buttons, true, false}, Case{MobileControlMode::Tilt, false, false},
                   Case{MobileControlMode::SteeringWheel, false, true}}) {
        VehicleSettings::SetMobileMode(c.mode);
        Frame();
        EXPECT_EQ(buttons.ActiveSelf(), c.buttons) << static_cast<int>(c.mode);
        EXPECT_EQ(wheel.Obj().ActiveSelf(), c.wheel) << static_cast<int>(c.mode);
    }
}

TEST_F(MobileControlsTest, HidingTheButtonsLetsGoOfThem) {
    Input::BeginTouch(1, Screen({125, 100}));
    Frame();
    ASSERT_EQ(MobileInput::Current().left, 1.0f);
    // Finger 1 is still down here, so the release has to come from the button being hidden, not
    // from a touch ending.
    VehicleSettings::SetMobileMode(MobileControlMode::SteeringWheel);
    Frame();
    EXPECT_EQ(MobileInput::Current().left, 0.0f);
}

TEST_F(MobileControlsTest, TheWheelTurnsWithTheFingerAndComesBack) {
    VehicleSettings::SetMobileMode(MobileControlMode::SteeringWheel);
    Frame();
    // Grab the top of the wheel and move clockwise to its right-hand side.
    Input::BeginTouch(3, Screen({200, 250}));
    Frame();
    Input::MoveTouch(3, Screen({270, 220}));
    Frame();
    Input::MoveTouch(3, Screen({300, 150}));
    Frame();
    EXPECT_NEAR(wheel.Angle(), 90.0f, 0.5f);
    // The input is the angle as a fraction of maxAngle, positive for a clockwise turn.
    EXPECT_NEAR(MobileInput::Current().steeringWheel, 90.0f / wheel.maxAngle, 0.01f);
    Input::EndTouch(3, Screen({300, 150}));
    // Thirty frames of 1/60 s give the released wheel half a second to come back to exactly zero.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(wheel.Angle(), 0.0f);
    EXPECT_EQ(MobileInput::Current().steeringWheel, 0.0f);
}

TEST(VehicleSettingsTest, AControlModeOutOfRangeIsRefusedWithALine) {
    VehicleSettings::Reset();
    Log::Clear();
    VehicleSettings::SetMobileModeIndex(2);
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    // Index 3 is the first one past the end. The mode set just before has to survive it, and the
    // refusal shows up as a log line.
    VehicleSettings::SetMobileModeIndex(3);
    EXPECT_EQ(VehicleSettings::MobileMode(), MobileControlMode::SteeringWheel);
    EXPECT_TRUE(Log::Contains("VehicleSettings: mobile control mode 3 is not 0 (buttons), 1 (tilt) or 2 (steering wheel)"));
    VehicleSettings::Reset();
}

}  // namespace
