#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/InputBindings.hpp"

namespace rr {

class Text;

// Changes the player's bindings the way a Controls screen asks: `Listen` waits for the next
// key (for a key slot) or pad button, trigger or stick push (for the pad slot) and binds it,
// Escape giving up; `Rebind` binds a named key or pad control at once; `RestoreDefaults`
// puts every binding back. A refusal (a key another action of the group holds, F11) keeps
// the old binding and is told in `message` and in the log, as every outcome is. While it
// listens, the key or button pressed does nothing else (no pause, no back). It lives beside
// the game's long-lived services, so every screen can reach it by its operations:
// "KeyRebinder.Listen", "KeyRebinder.Rebind", "KeyRebinder.RestoreDefaults".
class KeyRebinder : public Component {
public:
    static inline thread_local KeyRebinder* Instance = nullptr;
    static constexpr const char* kListeningText = "PRESS A KEY FOR ";
    static constexpr const char* kListeningPadText = "PRESS A PAD BUTTON FOR ";

    // Where the outcome is shown, when the screen has a label for it.
    Weak<Text> message;

    void Listen(std::string action, std::string slot);
    void Rebind(std::string action, std::string slot, std::string name);
    void RestoreDefaults();
    bool Listening() const { return listening_.has_value(); }
    // Stops listening without binding anything ("No change"), as Escape does.
    void StopListening();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    struct Target {
        InputAction action;
        InputBindings::Slot slot;
    };
    std::optional<Target> Parse(const std::string& action, const std::string& slot);
    std::optional<std::string> PressedThisFrame(InputBindings::Slot slot) const;
    void Tell(const std::string& text);

    std::optional<Target> listening_;
    // Down when listening began (the press that chose the slot): they bind once pressed again.
    std::vector<Key> keysHeld_;
    std::vector<PadButton> buttonsHeld_;
};

}  // namespace rr
