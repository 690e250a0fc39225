#pragma once

#include "platform/core/Component.hpp"
#include "platform/vehicle_kit/DriveControl.hpp"

namespace rr {

// An on-screen pedal or steering button on a UI object: held (1) while any finger, or the
// mouse's left button, is down on its rect, else 0, written to MobileInput every frame.
// Unlike a Button it acts for as long as it is held, and several can be held at once.
class MobileDriveButton : public Component {
public:
    explicit MobileDriveButton(DriveControl what = DriveControl::Gas) : control(what) {}

    DriveControl control;

    bool Pressed() const { return pressed_; }

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Write(float value) const;

    bool pressed_ = false;
};

}  // namespace rr
