/*
 * Links the top bar to the GameManager on creation, which needs both a label and a GameManager
 * that is already alive; otherwise it logs an error and links nothing.
 */
#include "profile/TopBarLink.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/GameManager.hpp"

namespace rr {

void TopBarLink::OnCreated() {
    Text* label = cashButtonText.Get();
    if (!label) {
        Log::Error("TopBarLink on " + Obj().Path() + " has no cashButtonText to show the cash on");
        return;
    }
    if (!GameManager::Instance) {
        Log::Error("TopBarLink on " + Obj().Path() + ": no GameManager is alive to show the cash");
        return;
    }
    GameManager::Instance->LinkTopBar(Obj(), *label);
}

}  // namespace rr
