/*
 * Turns touches and the mouse into a 0 or 1 for one drive control. Each frame works the state out
 * from nothing, so a lifted finger needs no release event, and the result goes through Write into
 * the MobileInput field that the control selects.
 */
#include "platform/vehicle_kit/MobileDriveButton.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/vehicle_kit/MobileInput.hpp"

namespace rr {

namespace {

// Ended and canceled touches can still be in the list, but no longer count as fingers on the
// screen.
bool IsDown(const Touch& touch) { return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled; }

}  // namespace

void MobileDriveButton::OnFrame() {
    pressed_ = false;
    // The rect is only worth laying out while a finger or the mouse is down somewhere.
    const bool mouseHeld = Input::MouseButtonHeld(MouseButton::Left);
    const std::vector<Touch>& touches = Input::Touches();
    if (mouseHeld || std::any_of(touches.begin(), touches.end(), IsDown)) {
        // Without a rect the button counts as released, since pressed_ was cleared above.
        if (auto rect = UiLayout::ScreenRect(Obj(), Input::ScreenSize())) {
            for (const Touch& touch : touches)
                if (IsDown(touch) && rect->Contains(touch.position)) pressed_ = true;
            if (mouseHeld && rect->Contains(Input::MousePosition())) pressed_ = true;
        }
    }
    Write(pressed_ ? 1.0f : 0.0f);
}

// A 1 written by the last frame would otherwise stay in MobileInput and keep the pedal down.
void MobileDriveButton::OnDisabled() {
    pressed_ = false;
    Write(0.0f);
}

void MobileDriveButton::Write(float value) const {
    switch (control) {
    case DriveControl::Gas: MobileInput::Current().gas = value; break;
    case DriveControl::Brake: MobileInput::Current().brake = value; break;
    case DriveControl::Left: MobileInput::Current().left = value; break;
    case DriveControl::Right: MobileInput::Current().right = value; break;
    case DriveControl::Handbrake: MobileInput::Current().handbrake = value; break;
    case DriveControl::Boost: MobileInput::Current().boost = value; break;
    }
}

}  // namespace rr
