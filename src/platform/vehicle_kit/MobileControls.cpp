/*
 * Every frame compares the vehicle settings with three scene objects and shows or hides them to
 * match. Nothing is cached between frames, so a settings change needs no notification.
 */
#include "platform/vehicle_kit/MobileControls.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"

namespace rr {

void MobileControls::OnCreated() {
    Instance = this;
    if (!steeringButtons) steeringButtons = Obj().FindInDescendants("SteeringButtons");
    if (!steeringWheel) steeringWheel = Obj().FindInDescendants("SteeringWheel");
    if (!panel) panel = Obj().FindInDescendants("Panel");
}

void MobileControls::OnDestroyed() {
    // Another instance may have taken the slot since; clearing it then would drop the live one.
    if (Instance == this) Instance = nullptr;
}

void MobileControls::OnFrame() {
    const bool mobile = VehicleSettings::Controller() == ControllerType::Mobile;
    const MobileControlMode mode = VehicleSettings::MobileMode();
    Show(panel, mobile);
    Show(steeringButtons, mobile && mode == MobileControlMode::Buttons);
    Show(steeringWheel, mobile && mode == MobileControlMode::SteeringWheel);
    // Clears every field each frame, so a pedal held at the moment of the switch does not stay at
    // 1.
    if (!mobile) MobileInput::Reset();
}

}  // namespace rr
