#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Gamepads.hpp"

namespace rr {

// What an action is bound to on a game controller: a button ("a", "start"), a trigger
// ("righttrigger"), or one half of a stick's axis ("leftx-" is the stick pushed left,
// "lefty+" pushed down; a stick axis without a sign is its + half). Read on the active pad.
struct PadBinding {
    enum class Kind { None, Button, Axis };

    Kind kind = Kind::None;
    PadButton button = PadButton::A;
    PadAxis axis = PadAxis::LeftX;
    bool negative = false;  // the axis's - half

    // "" is nothing bound; a name that is neither a button nor an axis gives nothing.
    static std::optional<PadBinding> FromName(std::string_view name);
    // The name FromName reads back ("" for nothing; a stick half always with its sign).
    std::string Name() const;

    // 0..1: a button held is 1; an axis half reads its share past the dead zone.
    float Value() const;
    // Pressed this frame: the button went down, or the axis half came past one half.
    bool Pressed() const;

    bool operator==(const PadBinding& other) const { return Name() == other.Name(); }
};

}  // namespace rr
