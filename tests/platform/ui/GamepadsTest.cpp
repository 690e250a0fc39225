/*
 * Feeds raw pad events into the static Gamepads state and checks which pad drives, how axis values
 * are shaped and how long edges last. Reads such as ButtonHeld and Axis answer for the active pad
 * alone, and connecting a pad or using it past the dead zone makes it active. Input::BeginFrame
 * ends a frame's edges, and Input::Reset clears the shared state around each test.
 */
#include "platform/ui/Gamepads.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Input.hpp"

namespace rr {
namespace {

class GamepadsTest : public ::testing::Test {
protected:
    GamepadsTest() {
        Input::Reset();
        // Set after the reset and fixed here, because the expected axis values below are worked
        // out from a stick zone of 0.2.
        Gamepads::SetDeadZones(0.2f, 0.05f);
    }
    ~GamepadsTest() override { Input::Reset(); }
};

TEST_F(GamepadsTest, ThePadUsedLastDrivesAndAPulledPadHandsBack) {
    Gamepads::Connect(1, "first", false);
    Gamepads::Connect(2, "second", false);
    EXPECT_EQ(Gamepads::ActivePad(), 2);  // plugged in last
    Gamepads::SetButton(1, PadButton::A, true);
    EXPECT_EQ(Gamepads::ActivePad(), 1);
    EXPECT_TRUE(Gamepads::ButtonHeld(PadButton::A));
    Gamepads::SetAxis(2, PadAxis::RightTrigger, 0.8f);
    EXPECT_EQ(Gamepads::ActivePad(), 2);
    EXPECT_FALSE(Gamepads::ButtonHeld(PadButton::A));  // the first pad's A is not the driver's
    EXPECT_GT(Gamepads::Axis(PadAxis::RightTrigger), 0.7f);
    Gamepads::Disconnect(2);
    EXPECT_EQ(Gamepads::ActivePad(), 1);
    // Pad 1 never moved its trigger, so the 0.8 must have left together with pad 2.
    EXPECT_EQ(Gamepads::Axis(PadAxis::RightTrigger), 0.0f);
    Gamepads::Disconnect(1);
    EXPECT_EQ(Gamepads::ActivePad(), std::nullopt);
    EXPECT_FALSE(Gamepads::ButtonHeld(PadButton::A));
    // The last device is remembered even with no pad left.
    EXPECT_EQ(Input::LastDevice(), InputDevice::Gamepad);
}

TEST_F(GamepadsTest, TheDeadZoneReadsAsNothingAndTakesNoDrive) {
    Gamepads::Connect(1, "first", false);
    Gamepads::Connect(2, "second", false);
    Gamepads::SetAxis(1, PadAxis::LeftX, -0.15f);  // a worn stick resting off centre
    EXPECT_EQ(Gamepads::ActivePad(), 2);
    // Neither plugging a pad in nor drift inside the zone counts as using it.
    EXPECT_EQ(Input::LastDevice(), InputDevice::None);
    // (0.6 - 0.2) / (1 - 0.2) = 0.5, so the value rises from 0 at the zone's edge and still
    // reaches 1 at full tilt.
    Gamepads::SetAxis(2, PadAxis::LeftX, 0.6f);
    EXPECT_FLOAT_EQ(Gamepads::Axis(PadAxis::LeftX), 0.5f);  // past the zone, stretched to the full range
    // Raw values beyond the range are clamped and keep their sign.
    Gamepads::SetAxis(2, PadAxis::LeftX, -1.5f);
    EXPECT_FLOAT_EQ(Gamepads::Axis(PadAxis::LeftX), -1.0f);
    Gamepads::SetAxis(2, PadAxis::LeftTrigger, -0.5f);  // a trigger never goes below rest
    EXPECT_EQ(Gamepads::Axis(PadAxis::LeftTrigger), 0.0f);
}

TEST_F(GamepadsTest, EdgesLastAFrameAndAxesRememberTheLastFrame) {
    Gamepads::SetButton(0, PadButton::Start, true);  // a pad that speaks is there
    EXPECT_EQ(Gamepads::Count(), 1);
    EXPECT_TRUE(Gamepads::ButtonDown(PadButton::Start));
    Gamepads::SetAxis(0, PadAxis::LeftY, 1.0f);
    // The new frame drops the Down edge, keeps the button held and moves the current axis value
    // into PreviousAxis.
    Input::BeginFrame();
    EXPECT_FALSE(Gamepads::ButtonDown(PadButton::Start));
    EXPECT_TRUE(Gamepads::ButtonHeld(PadButton::Start));
    EXPECT_EQ(Gamepads::PreviousAxis(PadAxis::LeftY), 1.0f);
    Gamepads::SetButton(0, PadButton::Start, false);
    EXPECT_TRUE(Gamepads::ButtonUp(PadButton::Start));
}

TEST_F(GamepadsTest, OnlyAPadWithMotorsIsAskedToRumble) {
    Gamepads::Connect(1, "plain", false);
    // Pad 1 is active but has no motors, so the request is dropped and is not counted later
    // either.
    Gamepads::RequestRumble(1, 1, 0.5f);
    EXPECT_TRUE(Gamepads::TakeRumbles().empty());
    Gamepads::Connect(2, "rumbler", true);
    // Pad 2 became active on connecting, so it gets the request; the strength of 2.0 is clamped to
    // 1.
    Gamepads::RequestRumble(0.5f, 2.0f, 0.3f);
    const auto rumbles = Gamepads::TakeRumbles();
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_EQ(rumbles[0].pad, 2);
    EXPECT_EQ(rumbles[0].high, 1.0f);
    // Taking the rumbles empties the queue but leaves this count alone.
    EXPECT_EQ(Gamepads::RumbleCount(), 1);
    EXPECT_TRUE(Gamepads::TakeRumbles().empty());
}

TEST_F(GamepadsTest, ControlsGoBySdlsNames) {
    EXPECT_EQ(Gamepads::ButtonFromName("dpup"), PadButton::DpadUp);
    EXPECT_EQ(Gamepads::ButtonFromName("start"), PadButton::Start);
    EXPECT_EQ(Gamepads::ButtonFromName("A"), std::nullopt);  // SDL's names are lower case
    EXPECT_EQ(Gamepads::AxisFromName("righttrigger"), PadAxis::RightTrigger);
    // The round trip catches a button with no name, or two buttons sharing one.
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        EXPECT_EQ(Gamepads::ButtonFromName(Gamepads::ButtonName(PadButton(i))), PadButton(i));
}

}  // namespace
}  // namespace rr
