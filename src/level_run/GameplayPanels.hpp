#pragma once

#include <string>

#include "platform/core/Component.hpp"

namespace rr {

// The in-level panels' switch: the panel animator's states show and hide the panels under
// this object by name as they are entered (bound as "GameplayPanels.Show" and
// "GameplayPanels.Hide"), which is how the pause, failure, respawn, completion and fade
// panels open and close through the animator triggers.
class GameplayPanels : public Component {
public:
    static inline thread_local GameplayPanels* Instance = nullptr;
    // The panel animator's controller, as data.
    static constexpr const char* kControllerFile = "ui/gameplay_panels.json";

    // A name that is no panel under this object gets an error line.
    void Show(std::string panel);
    void Hide(std::string panel);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void SetShown(const std::string& panel, bool shown);
};

}  // namespace rr
