/*
 * Turns key and pad presses into binding changes, spread over several frames. Listen parses the
 * names, notes what is already held and turns capturing on; OnFrame then looks for a fresh press
 * until one is found or Escape gives up. Both OnFrame and StopListening clear listening_ and turn
 * capturing off together. Rebind takes a named control and skips the wait, and outcomes reach the
 * label through Tell.
 */
#include "menus/KeyRebinder.hpp"

#include <algorithm>

#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/ui/Gamepads.hpp"
#include "platform/ui/Input.hpp"
#include "platform/ui/Text.hpp"

namespace rr {
namespace {

// A stick or trigger counts as pressed past half its travel.
constexpr float kAxisPressed = 0.5f;

template <class T>
bool Holds(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void KeyRebinder::OnCreated() {
    Instance = this;
    Operations::Bind("KeyRebinder.Listen", this, &KeyRebinder::Listen);
    Operations::Bind("KeyRebinder.Rebind", this, &KeyRebinder::Rebind);
    Operations::Bind("KeyRebinder.RestoreDefaults", this, &KeyRebinder::RestoreDefaults);
}

void KeyRebinder::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
    // Capturing is switched on outside this object, so a rebinder destroyed while listening has to
    // switch it off or it would stay on with nobody left to end it.
    if (listening_) InputBindings::SetCapturing(false);
}

std::optional<KeyRebinder::Target> KeyRebinder::Parse(const std::string& action, const std::string& slot) {
    const auto a = InputBindings::ActionFromName(action);
    const auto s = InputBindings::SlotFromName(slot);
    if (a && s) return Target{*a, *s};
    Log::Error("KeyRebinder: no binding \"" + action + "\" \"" + slot +
               "\" (an action such as throttle or menuBack, and key, altKey or pad)");
    return std::nullopt;
}

void KeyRebinder::Listen(std::string action, std::string slot) {
    listening_ = Parse(action, slot);
    if (!listening_) return;
    // The Return or pad button that pressed the screen's slot is down right now: it must
    // not bind itself. Whatever is held counts only once pressed again.
    keysHeld_.clear();
    buttonsHeld_.clear();
    for (int i = 0; i < static_cast<int>(Key::Count); ++i)
        if (Input::KeyHeld(static_cast<Key>(i))) keysHeld_.push_back(static_cast<Key>(i));
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (Gamepads::ButtonHeld(static_cast<PadButton>(i))) buttonsHeld_.push_back(static_cast<PadButton>(i));
    InputBindings::SetCapturing(true);
    const bool pad = listening_->slot == InputBindings::Slot::Pad;
    Tell(std::string(pad ? kListeningPadText : kListeningText) + InputBindings::ActionTitle(listening_->action));
}

void KeyRebinder::StopListening() {
    // A call while idle returns here, so "No change" does not overwrite the last outcome on the
    // label.
    if (!listening_) return;
    listening_.reset();
    InputBindings::SetCapturing(false);
    Tell("No change");
}

void KeyRebinder::Rebind(std::string action, std::string slot, std::string name) {
    if (const auto target = Parse(action, slot))
        Tell(InputBindings::Rebind(target->action, target->slot, name).message);
}

void KeyRebinder::RestoreDefaults() {
    InputBindings::RestoreDefaults();
    Tell(InputBindings::LastMessage());
}

void KeyRebinder::OnFrame() {
    if (!listening_) return;
    // Escape is tested before the search for a press, so listening can never bind it, and it
    // cancels a pad slot as well as a key slot.
    if (Input::KeyDown(Key::Escape)) {
        StopListening();
        return;
    }
    // Must run before PressedThisFrame. A held key leaves the list on the first frame it is seen
    // up: Return held at Listen and released on frame 10 can bind when pressed again on frame 30.
    std::erase_if(keysHeld_, [](Key key) { return !Input::KeyHeld(key); });
    std::erase_if(buttonsHeld_, [](PadButton button) { return !Gamepads::ButtonHeld(button); });
    const auto pressed = PressedThisFrame(listening_->slot);
    if (!pressed) return;
    // Copied out because the reset below destroys the stored target. Listening ends even if the
    // binding is then refused, so another try needs a new Listen.
    const Target target = *listening_;
    listening_.reset();
    InputBindings::SetCapturing(false);
    Tell(InputBindings::Rebind(target.action, target.slot, *pressed).message);
}

// Looks only at the device the slot belongs to, so a pad press is ignored while a key is awaited
// and the reverse. When several controls go down in one frame, the first in enum order wins, with
// pad buttons ahead of axes.
std::optional<std::string> KeyRebinder::PressedThisFrame(InputBindings::Slot slot) const {
    if (slot != InputBindings::Slot::Pad) {
        for (int i = 0; i < static_cast<int>(Key::Count); ++i)
            if (Input::KeyDown(static_cast<Key>(i)) && !Holds(keysHeld_, static_cast<Key>(i)))
                return std::string(Input::KeyName(static_cast<Key>(i)));
        return std::nullopt;
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i)
        if (Gamepads::ButtonDown(static_cast<PadButton>(i)) && !Holds(buttonsHeld_, static_cast<PadButton>(i)))
            return std::string(Gamepads::ButtonName(PadButton(i)));
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i) {
        const auto axis = static_cast<PadAxis>(i);
        const float now = Gamepads::Axis(axis), before = Gamepads::PreviousAxis(axis);
        // Only the crossing counts: 0.3 to 0.6 is a press, 0.6 to 0.8 is not. A stick already
        // pushed when listening began must therefore come back under half first, which is why axes
        // need no held list.
        if (std::abs(now) < kAxisPressed || std::abs(before) >= kAxisPressed) continue;
        const bool trigger = axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
        // A stick axis binds one direction, so -0.7 adds "-" to its name and 0.7 adds "+"; a
        // trigger has a single direction and keeps the bare name.
        return std::string(Gamepads::AxisName(axis)) + (trigger ? "" : now < 0.0f ? "-" : "+");
    }
    return std::nullopt;
}

void KeyRebinder::Tell(const std::string& text) {
    if (Text* label = message.Get()) label->text = text;
}

}  // namespace rr
