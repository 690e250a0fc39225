/*
 * Switches panels on and off by name. Both bound operations end in one search among this object's
 * descendants, so a panel has to sit somewhere below it to be reached.
 */
#include "level_run/GameplayPanels.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

void GameplayPanels::OnCreated() {
    Instance = this;
    Operations::Bind("GameplayPanels.Show", this, &GameplayPanels::Show);
    Operations::Bind("GameplayPanels.Hide", this, &GameplayPanels::Hide);
}

void GameplayPanels::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void GameplayPanels::Show(std::string panel) { SetShown(panel, true); }

void GameplayPanels::Hide(std::string panel) { SetShown(panel, false); }

void GameplayPanels::SetShown(const std::string& panel, bool shown) {
    SceneObject* object = Obj().FindInDescendants(panel);
    // An unknown name changes nothing; the log line gives the name and this object's path.
    if (!object) {
        Log::Error("GameplayPanels: no panel \"" + panel + "\" under " + Obj().Path());
        return;
    }
    object->SetActive(shown);
}

}  // namespace rr
