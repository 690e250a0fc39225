#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The menu's panel history. Opening a panel pushes it; the on-screen back button pops back
// to the panel it replaced. It also swaps the back button's icon between the back arrow and
// the quit icon, and raises the corner buttons over the garage's own controls.
class BackStack : public Component {
public:
    static inline thread_local BackStack* Instance = nullptr;
    static constexpr int kDefaultStackLimit = 10;
    static constexpr const char* kGaragePanelName = "GaragePanel";

    // The history below the current panel, oldest first. The same panel may stand in it
    // more than once.
    std::vector<Weak<SceneObject>> BackObjectsStack;
    // The bottom of the history: the main menu panel.
    Weak<SceneObject> DefaultPanel;
    int StackLimit = kDefaultStackLimit;

    SceneObject* CurrentPanel() const { return currentPanel.Get(); }

    // Shows `panel` and remembers the one it replaces (pushing the current panel again only
    // re-shows it). A full history drops its oldest entry.
    void Push(SceneObject& panel);
    // Back to the newest panel of the history; with an empty history, the default panel
    // shows with the quit panel over it. Returns the panel shown afterwards.
    SceneObject* Pop();
    // `panel` becomes the current and the default panel and the history is emptied; nothing
    // is shown or hidden.
    void DefaultPanelAndReset(SceneObject& panel);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Weak<SceneObject> currentPanel;
};

}  // namespace rr
