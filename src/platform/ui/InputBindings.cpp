/*
 * Maps the player's actions to keys and pad controls and tells whether an action is held, pressed
 * or how strongly it is applied. Defaults are read from the settings file, the save's bindings are
 * laid over them slot by slot, and the merged table is cached until the save's revision changes.
 * Text and Put convert between a slot and its name, so the file, the save, the conflict checks and
 * the labels share one spelling. Rebind checks a wish against the merged table and writes only to
 * the save, never to the defaults.
 */
#include "platform/ui/InputBindings.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "platform/assets/AssetError.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/assets/JsonReader.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {
namespace {

constexpr size_t kActions = static_cast<size_t>(InputAction::Count);
constexpr std::array<InputBindings::Slot, 3> kSlots = {InputBindings::Slot::Key, InputBindings::Slot::AltKey,
                                                       InputBindings::Slot::Pad};

struct ActionInfo {
    const char* name;
    const char* title;
};
// Rows follow the order of InputAction, as the action's value is the index. The name is the field
// in the settings file and part of the save key, the title is what messages show. A row left out
// still compiles and leaves null pointers at the end.
constexpr std::array<ActionInfo, kActions> kInfo = {{
    {"throttle", "THROTTLE"},     {"brake", "BRAKE"},         {"steerLeft", "STEER LEFT"},
    {"steerRight", "STEER RIGHT"}, {"handbrake", "HANDBRAKE"}, {"boost", "BOOST"},
    {"camera", "CAMERA"},         {"pause", "PAUSE"},         {"reset", "RESET CAR"},
    {"menuUp", "MENU UP"},        {"menuDown", "MENU DOWN"},  {"menuLeft", "MENU LEFT"},
    {"menuRight", "MENU RIGHT"},  {"menuAccept", "ACCEPT"},   {"menuBack", "BACK"},
}};

struct State {
    bool loaded = false;
    std::array<InputBindings::Binding, kActions> defaults{};
    std::set<std::string> reported;  // stored bindings already found unusable
    std::string lastMessage;
    bool capturing = false;
    // Bindings as stored, read again only when the save has changed: they are asked for
    // every frame for every action.
    std::array<InputBindings::Binding, kActions> stored{};
    std::uint64_t storedAt = 0;  // the save's revision they were read at; 0 before the first read
};

// The state belongs to the current EngineState, so defaults, cache and last message go with it.
State& S() { return EngineState::Current().Get<State>(); }

size_t Index(InputAction action) { return static_cast<size_t>(action); }

// A slot's value as text: "" for nothing.
std::string Text(const InputBindings::Binding& b, InputBindings::Slot slot) {
    switch (slot) {
    case InputBindings::Slot::Key: return b.key ? Input::KeyName(*b.key) : "";
    case InputBindings::Slot::AltKey: return b.altKey ? Input::KeyName(*b.altKey) : "";
    case InputBindings::Slot::Pad: return b.pad.Name();
    }
    return {};
}

// Writes `text` into the slot; false when it names no key or pad control.
bool Put(InputBindings::Binding& b, InputBindings::Slot slot, std::string_view text) {
    // Here an empty text goes through PadBinding::FromName like any other, whereas the key slots
    // handle it themselves below.
    if (slot == InputBindings::Slot::Pad) {
        const auto pad = PadBinding::FromName(text);
        if (!pad) return false;
        b.pad = *pad;
        return true;
    }
    // Stays empty for an empty text, which clears the slot. On a name that is no key the function
    // returns before touching the binding, so callers keep what was there.
    std::optional<Key> key;
    if (!text.empty()) {
        key = Input::KeyFromName(text);
        if (!key) return false;
    }
    (slot == InputBindings::Slot::Key ? b.key : b.altKey) = key;
    return true;
}

bool SameGroup(InputAction a, InputAction b) { return InputBindings::IsMenuAction(a) == InputBindings::IsMenuAction(b); }

bool IsKeySlot(InputBindings::Slot slot) { return slot != InputBindings::Slot::Pad; }

// The action (other than `action` in `slot`) of the same group that already holds `text`
// in a slot of the same kind.
std::optional<InputAction> Holder(const std::array<InputBindings::Binding, kActions>& all, InputAction action,
                                  InputBindings::Slot slot, const std::string& text) {
    // The action itself is searched too, apart from the slot being set: with "Up" as throttle's
    // key, asking for "Up" as its altKey finds throttle.
    for (size_t i = 0; i < kActions; ++i) {
        const auto other = static_cast<InputAction>(i);
        if (!SameGroup(action, other)) continue;
        for (InputBindings::Slot s : kSlots) {
            // Key and altKey count as one kind, so a key clashes across both; pad controls are
            // compared only with pad controls.
            if (IsKeySlot(s) != IsKeySlot(slot) || (other == action && s == slot)) continue;
            if (Text(all[i], s) == text) return other;
        }
    }
    return std::nullopt;
}

std::array<InputBindings::Binding, kActions> Current() {
    std::array<InputBindings::Binding, kActions> all;
    for (size_t i = 0; i < kActions; ++i) all[i] = InputBindings::Of(static_cast<InputAction>(i));
    return all;
}

// A slot the file leaves out reads as "", the same as one left empty on purpose.
InputBindings::Binding ReadDefault(const JsonReader& r) {
    r.AllowOnly({"key", "altKey", "pad"});
    InputBindings::Binding b;
    for (InputBindings::Slot slot : kSlots) {
        const char* field = InputBindings::SlotName(slot);
        const std::string text = r.String(field, "");
        if (!Put(b, slot, text))
            r.Fail(field, "\"" + text + "\" is no " + (IsKeySlot(slot) ? "key (SDL's key names: Up, W, Left Shift)" :
                                                                       "pad control (a, start, leftx-, righttrigger)"));
    }
    return b;
}

void ReadFile(State& s) {
    const nlohmann::json json = Assets::ReadJsonFile(InputBindings::kFile);
    JsonReader r(json, InputBindings::kFile);
    r.AllowOnly({"stickDeadZone", "triggerDeadZone", "actions"});
    Gamepads::SetDeadZones(r.Float("stickDeadZone", 0.2f, 0.0f, 0.9f), r.Float("triggerDeadZone", 0.05f, 0.0f, 0.9f));
    const JsonReader actions = r.Object("actions");
    // Names that start with an underscore pass unchecked; any other must be an action, so a
    // misspelt one is reported instead of being ignored.
    for (const auto& [name, value] : actions.Json().items())
        if (name.front() != '_' && !InputBindings::ActionFromName(name)) actions.Fail(name, "no such action");
    for (size_t i = 0; i < kActions; ++i) s.defaults[i] = ReadDefault(actions.Object(kInfo[i].name));
    // A second pass, because Holder needs the whole table of defaults filled in.
    for (size_t i = 0; i < kActions; ++i) {
        for (InputBindings::Slot slot : kSlots) {
            const std::string text = Text(s.defaults[i], slot);
            if (text.empty()) continue;
            // Told at the later of the two, where the second use was written.
            const auto other = Holder(s.defaults, static_cast<InputAction>(i), slot, text);
            // If throttle (0) and handbrake (4) both hold "Space", the round for 0 finds 4 and
            // stays quiet, and the round for 4 finds 0 and fails at handbrake. Equality catches
            // one action that holds the same key in both its key slots.
            if (other && Index(*other) <= i)
                actions.Object(kInfo[i].name).Fail(InputBindings::SlotName(slot),
                                                   "\"" + text + "\" is " + kInfo[Index(*other)].name + "'s already");
        }
    }
}

}  // namespace

void InputBindings::Load() {
    State& s = S();
    if (s.loaded) return;
    s.loaded = true;  // a broken file is told once, not on every read
    ReadFile(s);
}

// Loads on first need. An AssetError becomes a log line here, so code that merely reads a binding
// need not catch it; a direct call to Load lets it through.
InputBindings::Binding InputBindings::DefaultOf(InputAction action) {
    if (!S().loaded) {
        try {
            Load();
        } catch (const AssetError& e) {
            Log::Error(std::string(e.what()) + "; nothing is bound to keys or pads");
        }
    }
    const size_t i = Index(action);
    return i < kActions ? S().defaults[i] : Binding{};
}

// One comparison of revisions decides for the whole table, so a change to any binding refreshes
// all of them together. An action out of range has no cache entry and gets an empty binding from
// DefaultOf.
InputBindings::Binding InputBindings::Of(InputAction action) {
    if (Index(action) >= kActions) return DefaultOf(action);
    State& s = S();
    const std::uint64_t revision = PreferenceStore::Revision();
    if (s.storedAt != revision) {
        for (size_t i = 0; i < kActions; ++i) s.stored[i] = Stored(static_cast<InputAction>(i));
        s.storedAt = revision;
    }
    return s.stored[Index(action)];
}

InputBindings::Binding InputBindings::Stored(InputAction action) {
    Binding b = DefaultOf(action);
    for (Slot slot : kSlots) {
        const std::string key = PrefKey(action, slot);
        // A missing key means the default, while a stored "" means the player emptied the slot, so
        // the two must be told apart before reading.
        if (!PreferenceStore::HasKey(key)) continue;
        const std::string stored = PreferenceStore::GetString(key, Text(b, slot));
        if (Put(b, slot, stored)) continue;
        // insert reports true only the first time, which keeps a bad entry from being logged again
        // at each refresh of the cache.
        if (S().reported.insert(key).second)
            Log::Error("save file: " + key + " holds \"" + stored + "\", which is no " +
                       (IsKeySlot(slot) ? "key" : "pad control") + "; the default stands in");
    }
    return b;
}

InputBindings::Outcome InputBindings::Rebind(InputAction action, Slot slot, std::string_view name) {
    Outcome outcome;
    const size_t i = Index(action);
    if (i >= kActions) return outcome;
    std::array<Binding, kActions> all = Current();
    // Changed as a copy, so that the table searched for conflicts still shows the bindings in use.
    Binding wanted = all[i];
    if (!Put(wanted, slot, name)) {
        outcome.message = "\"" + std::string(name) + "\" is no " + (IsKeySlot(slot) ? "key" : "pad control");
    } else if (const std::string text = Text(wanted, slot); text == Input::KeyName(Key::F11) && IsKeySlot(slot)) {
        outcome.message = "F11 is kept for full screen";
    } else if (auto other = text.empty() ? std::nullopt : Holder(all, action, slot, text)) {
        outcome.message = text + " is already used for " + ActionTitle(*other);
    } else {
        outcome.accepted = true;
        outcome.message = std::string(ActionTitle(action)) + ": " + (text.empty() ? "nothing" : text);
        const std::string key = PrefKey(action, slot);
        // Both sides are names as Text spells them, so "return" or "enter" matches a default of
        // "Return". A choice equal to the default is not stored but its save entry removed, and
        // the slot then follows the default even if the file changes later.
        if (text == Text(DefaultOf(action), slot))
            PreferenceStore::DeleteKey(key);
        else
            PreferenceStore::SetString(key, text);
    }
    // Refusals are kept here as well as successes, so the last message may tell of a binding that
    // did not change.
    S().lastMessage = outcome.message;
    Log::Info("Controls: " + outcome.message);
    return outcome;
}

void InputBindings::RestoreDefaults() {
    // Lives until the function returns and so spans the deletion of all 45 entries, 15 actions
    // with 3 slots each.
    PreferenceStore::Batch restore;
    for (size_t i = 0; i < kActions; ++i)
        for (Slot slot : kSlots) PreferenceStore::DeleteKey(PrefKey(static_cast<InputAction>(i), slot));
    S().lastMessage = "Controls back to their defaults";
    Log::Info("Controls: " + S().lastMessage);
}

const std::string& InputBindings::LastMessage() { return S().lastMessage; }
// Only a flag: Value, Held and Pressed go on answering while it is set, so callers that should
// stay quiet must ask Capturing themselves.
void InputBindings::SetCapturing(bool on) { S().capturing = on; }
bool InputBindings::Capturing() { return S().capturing; }

// A held key wins over the pad: with a trigger at 0.3 and the key down the result is 1, not a sum
// or a blend.
float InputBindings::Value(InputAction action) {
    const Binding b = Of(action);
    if ((b.key && Input::KeyHeld(*b.key)) || (b.altKey && Input::KeyHeld(*b.altKey))) return 1.0f;
    return b.pad.Value();
}

bool InputBindings::Held(InputAction action) { return Value(action) >= kHeldAt; }

// Reads edges rather than the value, so a key tapped within one frame counts as pressed although
// Held is already false. The second key going down while the first is held is a new press too.
bool InputBindings::Pressed(InputAction action) {
    const Binding b = Of(action);
    return (b.key && Input::KeyDown(*b.key)) || (b.altKey && Input::KeyDown(*b.altKey)) || b.pad.Pressed();
}

bool InputBindings::Uses(InputAction action, Key key) {
    const Binding b = Of(action);
    // An empty optional equals no key, so an unbound slot never matches.
    return b.key == key || b.altKey == key;
}

bool InputBindings::Uses(InputAction action, PadButton button) {
    const Binding b = Of(action);
    // The kind is checked first, since the button means something only when the control is a
    // button and not an axis.
    return b.pad.kind == PadBinding::Kind::Button && b.pad.button == button;
}

const char* InputBindings::ActionName(InputAction action) {
    const size_t i = Index(action);
    return i < kActions ? kInfo[i].name : "";
}

std::optional<InputAction> InputBindings::ActionFromName(std::string_view name) {
    // Exact match, case included, unlike key names.
    for (size_t i = 0; i < kActions; ++i)
        if (name == kInfo[i].name) return static_cast<InputAction>(i);
    return std::nullopt;
}

const char* InputBindings::ActionTitle(InputAction action) {
    const size_t i = Index(action);
    return i < kActions ? kInfo[i].title : "";
}

const char* InputBindings::SlotName(Slot slot) {
    // These words are both the fields of the settings file and the ends of the save keys; changing
    // one would orphan the bindings players have stored.
    switch (slot) {
    case Slot::Key: return "key";
    case Slot::AltKey: return "altKey";
    case Slot::Pad: return "pad";
    }
    return "";
}

std::optional<InputBindings::Slot> InputBindings::SlotFromName(std::string_view name) {
    for (Slot slot : kSlots)
        if (name == SlotName(slot)) return slot;
    return std::nullopt;
}

// Relies on the order of the enum: driving actions come before MenuUp and menu actions from there
// on, so a new driving action belongs above it.
bool InputBindings::IsMenuAction(InputAction action) { return Index(action) >= Index(InputAction::MenuUp); }

std::string InputBindings::PrefKey(InputAction action, Slot slot) {
    return std::string("controls_") + ActionName(action) + "_" + SlotName(slot);
}

std::string InputBindings::Label(InputAction action, Slot slot) { return Text(Of(action), slot); }

}  // namespace rr
