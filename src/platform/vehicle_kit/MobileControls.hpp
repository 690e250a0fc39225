#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The on-screen driving controls' panel. Shows the steering buttons in buttons mode and
// the steering wheel in steering-wheel mode (tilt needs neither), following the vehicle
// settings every frame; the whole panel shows only while the controller type is Mobile.
// Its descendants named "SteeringButtons", "SteeringWheel" and "Panel" are taken when not set.
class MobileControls : public Component {
public:
    static inline thread_local MobileControls* Instance = nullptr;

    Weak<SceneObject> steeringButtons;
    Weak<SceneObject> steeringWheel;
    Weak<SceneObject> panel;  // what hides while the controller is the keyboard

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;
};

}  // namespace rr
