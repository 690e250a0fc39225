#pragma once

namespace rr {

enum class ControllerType { Keyboard = 0, Mobile = 1 };
enum class MobileControlMode { Buttons = 0, Tilt = 1, SteeringWheel = 2 };

// The vehicle kit's settings for a run of the game, in memory (kept in the engine state):
// where cars read the player's inputs from, and how the on-screen controls steer. Cars
// read them on every physics step, so a change applies at once to every car.
class VehicleSettings {
public:
    static ControllerType Controller();
    static void SetController(ControllerType type);
    static MobileControlMode MobileMode();
    static void SetMobileMode(MobileControlMode mode);
    // As the settings panel stores it: 0 buttons, 1 tilt, 2 steering wheel. Out of range:
    // an error line and no change.
    static void SetMobileModeIndex(int mode);
    static bool UseParticleEffects();
    static void SetUseParticleEffects(bool on);
    // Back to keyboard, buttons and effects on (tests).
    static void Reset();
};

}  // namespace rr
