// With the on-screen controls chosen, the driving keys still drive: they are added to what
// the controls report, in every control mode.
#include "desktop/DesktopInput.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Input.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {
namespace {

class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        MobileInput::Reset();
        VehicleSettings::Reset();
        VehicleSettings::SetController(ControllerType::Mobile);
    }
    void TearDown() override {
        Input::Reset();
        MobileInput::Reset();
        VehicleSettings::Reset();
    }
};

TEST_F(DesktopInputTest, KeysAddToTheOnScreenButtons) {
    VehicleSettings::SetMobileMode(MobileControlMode::Buttons);
    MobileInput::Current().brake = 1.0f;  // a finger on the brake button
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::Left, true);
    Input::SetKey(Key::Shift, true);
    DesktopInput::FeedDrivingKeys();
    EXPECT_EQ(MobileInput::Current().gas, 1.0f);
    EXPECT_EQ(MobileInput::Current().brake, 1.0f);
    EXPECT_EQ(MobileInput::Current().left, 1.0f);
    EXPECT_EQ(MobileInput::Current().right, 0.0f);
    EXPECT_EQ(MobileInput::Current().boost, 1.0f);
    EXPECT_EQ(MobileInput::Current().handbrake, 0.0f);
}

TEST_F(DesktopInputTest, SteeringKeysTiltOrTurnTheWheel) {
    struct Case {
        MobileControlMode mode;
        float tilt, wheel;
    };
    for (const Case& c : {Case{MobileControlMode::Tilt, 1.0f, 0.0f}, Case{MobileControlMode::SteeringWheel, 0.0f, 1.0f}}) {
        MobileInput::Reset();
        VehicleSettings::SetMobileMode(c.mode);
        Input::SetKey(Key::D, true);
        DesktopInput::FeedDrivingKeys();
        EXPECT_EQ(MobileInput::Current().tilt, c.tilt) << int(c.mode);
        EXPECT_EQ(MobileInput::Current().steeringWheel, c.wheel) << int(c.mode);
    }
}

TEST_F(DesktopInputTest, AWheelHeldByAFingerStaysWhereItIsWithoutKeys) {
    VehicleSettings::SetMobileMode(MobileControlMode::SteeringWheel);
    MobileInput::Current().steeringWheel = -0.4f;
    DesktopInput::FeedDrivingKeys();
    EXPECT_FLOAT_EQ(MobileInput::Current().steeringWheel, -0.4f);
}

TEST_F(DesktopInputTest, TheKeyboardControllerLeavesTheOnScreenInputsAlone) {
    VehicleSettings::SetController(ControllerType::Keyboard);
    Input::SetKey(Key::Up, true);
    DesktopInput::FeedDrivingKeys();
    EXPECT_EQ(MobileInput::Current().gas, 0.0f);  // the car reads the keys itself
}

}  // namespace
}  // namespace rr
