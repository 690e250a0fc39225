#pragma once

#include <functional>

#include "platform/core/Object.hpp"
#include "platform/ui/ListenerList.hpp"
#include "platform/ui/Selectable.hpp"

namespace rr {

class ToggleGroup;

// An on/off switch, on its own or one of a ToggleGroup's. Value-changed listeners get the
// new state.
class Toggle : public Selectable {
public:
    bool IsOn() const { return isOn_; }
    // Both obey the group: turning one on turns the others off (their listeners told only
    // by SetIsOn), and in a group without allowSwitchOff the last toggle on stays on.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // A press: flips the toggle if it takes input (IsInteractable); returns whether it did.
    bool Click();

    // Joins `group` (nullptr: none), leaving any other. A toggle joining while on turns the
    // group's other toggles off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.Get(); }

    int AddListener(std::function<void(bool)> listener) { return listeners_.Add(std::move(listener)); }
    bool RemoveListener(int id) { return listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.Clear(); }

protected:
    void OnDestroyed() override { SetGroup(nullptr); }

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void SwitchOffForGroup(bool notify);

    bool isOn_ = false;
    Weak<ToggleGroup> group_;
    ListenerList<bool> listeners_;
};

}  // namespace rr
