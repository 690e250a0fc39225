#pragma once

#include <functional>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

// The more-games panel, which sends the player to the developer's page in the store. In a
// level it is shown and hidden directly; in the menu scene it goes through the menu's panel
// history, which the menu provides through the two hooks while it is loaded.
class MoreGamesPanel : public Component {
public:
    static inline thread_local MoreGamesPanel* Instance = nullptr;

    Weak<SceneObject> Panel;

    // The menu's panel history: set by the menu scene while it is there (it shows the back
    // button and pushes the panel / steps back). Unset, the panel is shown and hidden itself.
    static inline thread_local std::function<void(SceneObject& panel)> OpenInMenu;
    static inline thread_local std::function<void()> CloseInMenu;

    void OpenPanel();
    void Close();
    // Opens the developer's store page, then closes the panel.
    void OpenLink();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
