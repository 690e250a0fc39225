#pragma once

namespace rr {

enum class ControllerType { Keyboard = 0, Mobile = 1 };
enum class MobileControlMode { Buttons = 0, Tilt = 1, SteeringWheel = 2 };

// The vehicle kit's global settings, in memory for the life of the process: where cars
// read the player's inputs from, and how the on-screen controls steer. Cars read them on
// every physics step, so a change applies at once to every car.
class VehicleSettings {
public:
    static ControllerType Controller() { return controller_; }
    static void SetController(ControllerType type) { controller_ = type; }
    static MobileControlMode MobileMode() { return mobileMode_; }
    static void SetMobileMode(MobileControlMode mode) { mobileMode_ = mode; }
    // As the settings panel stores it: 0 buttons, 1 tilt, 2 steering wheel. Out of range:
    // an error line and no change.
    static void SetMobileModeIndex(int mode);
    static bool UseParticleEffects() { return particles_; }
    static void SetUseParticleEffects(bool on) { particles_ = on; }
    // Back to keyboard, buttons and effects on (tests).
    static void Reset();

private:
    static inline ControllerType controller_ = ControllerType::Keyboard;
    static inline MobileControlMode mobileMode_ = MobileControlMode::Buttons;
    static inline bool particles_ = true;
};

}  // namespace rr
