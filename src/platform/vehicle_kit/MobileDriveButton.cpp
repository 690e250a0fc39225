#include "platform/vehicle_kit/MobileDriveButton.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"

namespace rr {

void MobileDriveButton::OnFrame() {
    pressed_ = false;
    if (auto rect = UiLayout::ScreenRect(Obj(), Input::ScreenSize())) {
        for (const Touch& touch : Input::Touches()) {
            const bool down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
            if (down && rect->Contains(touch.position)) pressed_ = true;
        }
        if (Input::MouseButtonHeld(MouseButton::Left) && rect->Contains(Input::MousePosition())) pressed_ = true;
    }
    Write(pressed_ ? 1.0f : 0.0f);
}

void MobileDriveButton::OnDisabled() {
    pressed_ = false;
    Write(0.0f);
}

void MobileDriveButton::Write(float value) const {
    switch (control) {
    case DriveControl::Gas: MobileInput::gas = value; break;
    case DriveControl::Brake: MobileInput::brake = value; break;
    case DriveControl::Left: MobileInput::left = value; break;
    case DriveControl::Right: MobileInput::right = value; break;
    case DriveControl::Handbrake: MobileInput::handbrake = value; break;
    case DriveControl::Boost: MobileInput::boost = value; break;
    }
}

}  // namespace rr
