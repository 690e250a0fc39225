#pragma once

#include <vector>

#include "platform/core/Component.hpp"

namespace rr {

class Toggle;

// Keeps at most one of its toggles on. It never turns one on by itself: until a toggle is
// turned on, all may be off.
class ToggleGroup : public Component {
public:
    // Off: pressing the toggle that is on keeps it on (so one always stays on).
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> Toggles() const;
    // Turns every toggle off, even without allowSwitchOff.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;

    void Join(Toggle& toggle);
    void Leave(Toggle& toggle);
    bool AnyOtherOn(const Toggle& toggle) const;
    void TurnOthersOff(const Toggle& keep, bool notify);

    std::vector<Weak<Toggle>> toggles_;
};

}  // namespace rr
