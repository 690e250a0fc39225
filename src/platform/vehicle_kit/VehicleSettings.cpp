#include "platform/vehicle_kit/VehicleSettings.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace rr {

void VehicleSettings::SetMobileModeIndex(int mode) {
    if (mode < 0 || mode > 2) {
        Log::Error("VehicleSettings: mobile control mode " + std::to_string(mode) +
                   " is not 0 (buttons), 1 (tilt) or 2 (steering wheel); kept " +
                   std::to_string(static_cast<int>(mobileMode_)));
        return;
    }
    mobileMode_ = static_cast<MobileControlMode>(mode);
}

void VehicleSettings::Reset() {
    controller_ = ControllerType::Keyboard;
    mobileMode_ = MobileControlMode::Buttons;
    particles_ = true;
}

}  // namespace rr
