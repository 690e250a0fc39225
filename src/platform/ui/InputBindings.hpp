#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Input.hpp"
#include "platform/ui/PadBinding.hpp"

namespace rr {

// What the player does, whichever key or pad control does it. Driving actions and menu
// actions are two groups: a key may serve once in each (Up throttles and moves up a menu).
enum class InputAction : std::uint8_t {
    Throttle, Brake, SteerLeft, SteerRight, Handbrake, Boost, Camera, Pause, Reset,
    MenuUp, MenuDown, MenuLeft, MenuRight, MenuAccept, MenuBack,
    Count,
};

// The player's key and pad bindings: every action has a key, another key and a pad control.
// The defaults (and the pads' dead zones) are `assets/settings/controls.json`; what the
// player changed is in the save file, one string per binding ("controls_throttle_key",
// "controls_throttle_altKey", "controls_throttle_pad"; SDL's names, "" for nothing), read
// on every use. A rebinding that would give one key or pad control two actions of a group
// is refused, and so is F11 (full screen); the outcome's message says why, and the last one
// stays for the screen and for scripts (LastMessage).
class InputBindings {
public:
    enum class Slot { Key, AltKey, Pad };
    struct Binding {
        std::optional<Key> key;
        std::optional<Key> altKey;
        PadBinding pad;
    };
    struct Outcome {
        bool accepted = false;
        std::string message;
    };

    static constexpr float kHeldAt = 0.5f;
    static constexpr const char* kFile = "settings/controls.json";

    // Reads the defaults and the dead zones (once per run; later calls do nothing). A file
    // that cannot be used throws AssetError naming the field.
    static void Load();

    // The binding in use: the save file's, or the default where it has none. A stored
    // name that is no key or pad control counts as the default (with one error line).
    static Binding Of(InputAction action);
    static Binding DefaultOf(InputAction action);
    // `name`: an SDL key name for the key slots, a pad control's name for the pad slot, ""
    // to leave the slot empty.
    static Outcome Rebind(InputAction action, Slot slot, std::string_view name);
    // Every binding back to its default (the save file's bindings are deleted).
    static void RestoreDefaults();
    static const std::string& LastMessage();
    // While a screen waits for the key or button to bind, presses do nothing beyond being
    // read (the face skips pause, back and camera).
    static void SetCapturing(bool on);
    static bool Capturing();

    // 0..1: 1 while a bound key is held, otherwise the pad control's value.
    static float Value(InputAction action);
    static bool Held(InputAction action);
    // Pressed this frame (a bound key or pad button went down, an axis came past half).
    static bool Pressed(InputAction action);
    static bool Uses(InputAction action, Key key);
    static bool Uses(InputAction action, PadButton button);

    static const char* ActionName(InputAction action);  // "throttle", "steerLeft", ...
    static std::optional<InputAction> ActionFromName(std::string_view name);
    static const char* ActionTitle(InputAction action);  // "THROTTLE", "STEER LEFT", ...
    static const char* SlotName(Slot slot);              // "key", "altKey", "pad"
    static std::optional<Slot> SlotFromName(std::string_view name);
    static bool IsMenuAction(InputAction action);
    static std::string PrefKey(InputAction action, Slot slot);
    // What a slot holds, as the Controls screen shows it ("Up", "righttrigger", "" none).
    static std::string Label(InputAction action, Slot slot);

private:
    static Binding Stored(InputAction action);  // read from the save, each time
};

}  // namespace rr
