#include "platform/ui/ToggleGroup.hpp"

#include <algorithm>

#include "platform/ui/Toggle.hpp"

namespace rr {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& weak : toggles_)
        if (Toggle* t = weak.Get()) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out = Toggles();
    std::erase_if(out, [](Toggle* t) { return !t->IsOn(); });
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const auto members = toggles_;
    for (const auto& weak : members)
        if (Toggle* t = weak.Get()) t->SwitchOffForGroup(notify);
}

void ToggleGroup::Join(Toggle& toggle) {
    std::erase_if(toggles_, [](const Weak<Toggle>& w) { return !w; });
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Weak<Toggle>& w) { return !w || w == &toggle; });
}

bool ToggleGroup::AnyOtherOn(const Toggle& toggle) const {
    for (Toggle* t : Toggles())
        if (t != &toggle && t->IsOn()) return true;
    return false;
}

void ToggleGroup::TurnOthersOff(const Toggle& keep, bool notify) {
    // Listeners may change the group while it runs; each toggle is taken as it is when
    // reached, and once a listener has turned another one on, that one has done this job.
    const auto members = toggles_;
    for (const auto& weak : members) {
        if (!keep.IsOn()) return;
        if (Toggle* t = weak.Get(); t && t != &keep && t->Group() == this) t->SwitchOffForGroup(notify);
    }
}

}  // namespace rr
