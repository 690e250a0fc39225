/*
 * Keeps one on/off state in step with an optional group. Clicks and the public setters go through
 * Set, which consults the group, while SwitchOffForGroup skips the group, so its own switching-off
 * is neither refused nor recursive.
 */
#include "platform/ui/Toggle.hpp"

#include "platform/ui/ToggleGroup.hpp"

namespace rr {

bool Toggle::Click() {
    if (!IsInteractable()) return false;
    Set(!isOn_, true);
    return true;
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == group_.Get()) return;
    if (ToggleGroup* old = group_.Get()) old->Leave(*this);
    group_ = Weak<ToggleGroup>(group);
    if (!group) return;
    group->Join(*this);
    if (isOn_) group->TurnOthersOff(*this, true);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* group = group_.Get();
    if (!on && group && !group->allowSwitchOff && !group->AnyOtherOn(*this)) return;
    isOn_ = on;
    if (on && group) group->TurnOthersOff(*this, notify);
    // Listeners run by TurnOthersOff may flip this toggle again; the second test then drops the
    // outdated notice.
    if (notify && isOn_ == on) listeners_.Invoke(*this, "Value changed", on);
}

void Toggle::SwitchOffForGroup(bool notify) {
    if (!isOn_) return;
    isOn_ = false;
    if (notify) listeners_.Invoke(*this, "Value changed", false);
}

}  // namespace rr
