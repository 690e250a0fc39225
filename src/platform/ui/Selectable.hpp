#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The base of widgets a player presses (Button, Toggle, Slider).
class Selectable : public Component {
public:
    bool interactable = true;

    // Takes input now: interactable, enabled, on an active object, and neither it nor an
    // ancestor is waiting to be destroyed at the end of the frame.
    bool IsInteractable() const;
};

}  // namespace rr
