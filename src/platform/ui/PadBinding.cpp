/*
 * Turns controller binding names into bindings and back, and reads them through Gamepads. FromName
 * tries buttons first, then axes with an optional sign; Name writes a form that FromName accepts.
 * Value gives the current level, while Pressed reports only the moment of going down.
 */
#include "platform/ui/PadBinding.hpp"

#include <algorithm>

namespace rr {
namespace {

constexpr float kPressedAt = 0.5f;

bool IsStick(PadAxis axis) { return axis != PadAxis::LeftTrigger && axis != PadAxis::RightTrigger; }

// Folds a signed axis to one side: -0.8 reads 0.8 on the negative half and 0 on the positive.
float Half(float value, bool negative) { return std::max(0.0f, negative ? -value : value); }

}  // namespace

std::optional<PadBinding> PadBinding::FromName(std::string_view name) {
    PadBinding b;
    if (name.empty()) return b;
    if (auto button = Gamepads::ButtonFromName(name)) {
        b.kind = Kind::Button;
        b.button = *button;
        return b;
    }
    std::string_view axisName = name;
    if (name.back() == '+' || name.back() == '-') {
        b.negative = name.back() == '-';
        axisName.remove_suffix(1);
    }
    const auto axis = Gamepads::AxisFromName(axisName);
    // With its sign cut off, "leftx-" looks up "leftx"; a bare "leftx" stays positive and is named
    // back as "leftx+".
    if (!axis) return std::nullopt;
    // A trigger only goes one way.
    if (!IsStick(*axis) && axisName.size() != name.size()) return std::nullopt;
    b.kind = Kind::Axis;
    b.axis = *axis;
    return b;
}

std::string PadBinding::Name() const {
    switch (kind) {
    case Kind::None: return {};
    case Kind::Button: return Gamepads::ButtonName(button);
    case Kind::Axis: break;
    }
    std::string name = Gamepads::AxisName(axis);
    if (IsStick(axis)) name += negative ? "-" : "+";
    return name;
}

float PadBinding::Value() const {
    switch (kind) {
    case Kind::None: return 0.0f;
    case Kind::Button: return Gamepads::ButtonHeld(button) ? 1.0f : 0.0f;
    case Kind::Axis: break;
    }
    return Half(Gamepads::Axis(axis), negative);
}

bool PadBinding::Pressed() const {
    switch (kind) {
    case Kind::None: return false;
    case Kind::Button: return Gamepads::ButtonDown(button);
    case Kind::Axis: break;
    }
    // Needs a crossing between two readings: 0.4 then 0.6 counts, 0.6 then 0.7 does not.
    return Half(Gamepads::PreviousAxis(axis), negative) < kPressedAt && Value() >= kPressedAt;
}

}  // namespace rr
