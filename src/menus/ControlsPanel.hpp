#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/InputBindings.hpp"

namespace rr {

class Text;

// The Controls screen, reached from the settings: one row per action (from `ControlsRow`,
// the row template) with its key, its other key and its pad control, each a button that
// asks the KeyRebinder to listen for the next key or pad press ("PRESS A KEY FOR THROTTLE").
// The outcome shows in `ControlsMessageText` ("W is already used for THROTTLE" when
// refused). RESTORE DEFAULTS puts every binding back. The rows are named after their action:
// "throttleRow" with "throttleKeyButton", "throttleAltKeyButton", "throttlePadButton" and
// their labels "throttleKeyLabel", "throttleAltKeyLabel", "throttlePadLabel".
// The component sits on the panel itself; its labels follow the bindings while it shows.
class ControlsPanel : public Component {
public:
    static inline thread_local ControlsPanel* Instance = nullptr;
    static constexpr const char* kRowTemplate = "ControlsRow";
    static constexpr float kRowHeight = 58.0f;
    static constexpr const char* kListeningLabel = "...";

    Weak<SceneObject> ControlsContent;
    Weak<Text> ControlsMessageText;

    void OpenPanel();
    void ClosePanel();
    void RestoreDefaults();
    // Listens for a new key or pad control for `action` ("throttle") in `slot` ("key",
    // "altKey", "pad"), as that row's button does.
    void ListenFor(std::string action, std::string slot);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    struct Row {
        InputAction action;
        Weak<Text> labels[3];
    };
    void BuildRows();
    void MakeRow(InputAction action, size_t index);
    void RefreshLabels();

    std::vector<Row> rows_;
    std::string listeningFor_;  // "throttle key" while the rebinder listens for that slot
};

}  // namespace rr
