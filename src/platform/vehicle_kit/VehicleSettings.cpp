/*
 * Stores the kit's settings as one struct in the engine state, which every getter and setter
 * reaches through settings(). Since nothing is copied out and held here, a value set by one caller
 * is what the next read returns.
 */
#include "platform/vehicle_kit/VehicleSettings.hpp"

#include <string>

#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"

namespace rr {
namespace {

// The initial values here are also what Reset restores, so a new field needs its default in this
// place only.
struct Settings {
    ControllerType controller = ControllerType::Keyboard;
    MobileControlMode mobileMode = MobileControlMode::Buttons;
    bool particles = true;
};

Settings& settings() { return EngineState::Current().Get<Settings>(); }

}  // namespace

ControllerType VehicleSettings::Controller() { return settings().controller; }
void VehicleSettings::SetController(ControllerType type) { settings().controller = type; }
MobileControlMode VehicleSettings::MobileMode() { return settings().mobileMode; }
void VehicleSettings::SetMobileMode(MobileControlMode mode) { settings().mobileMode = mode; }
bool VehicleSettings::UseParticleEffects() { return settings().particles; }
void VehicleSettings::SetUseParticleEffects(bool on) { settings().particles = on; }

void VehicleSettings::SetMobileModeIndex(int mode) {
    // The cast below checks nothing, so these bounds have to match the values of
    // MobileControlMode: 2 becomes SteeringWheel, while 3 or -1 is logged and the old mode kept.
    if (mode < 0 || mode > 2) {
        Log::Error("VehicleSettings: mobile control mode " + std::to_string(mode) +
                   " is not 0 (buttons), 1 (tilt) or 2 (steering wheel); kept " +
                   std::to_string(static_cast<int>(settings().mobileMode)));
        return;
    }
    settings().mobileMode = static_cast<MobileControlMode>(mode);
}

void VehicleSettings::Reset() { settings() = Settings{}; }

}  // namespace rr
