/*
 * Opens and closes the more-games panel by one of two routes, picked at each call: through the
 * hook if it is set, otherwise by switching the panel object itself. The two hooks are tested
 * separately, so they have to be set and cleared together.
 */
#include "menus/MoreGamesPanel.hpp"

#include "ads/PageAddresses.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

void MoreGamesPanel::OnCreated() {
    Instance = this;
    Operations::Bind("MoreGamesPanel.OpenPanel", this, &MoreGamesPanel::OpenPanel);
    Operations::Bind("MoreGamesPanel.Close", this, &MoreGamesPanel::Close);
    Operations::Bind("MoreGamesPanel.OpenLink", this, &MoreGamesPanel::OpenLink);
}

void MoreGamesPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void MoreGamesPanel::OpenPanel() {
    SceneObject* panel = Panel.Get();
    // Checked before the hook, which takes a reference and so needs a live object.
    if (!panel) return;
    if (OpenInMenu)
        OpenInMenu(*panel);
    else
        panel->SetActive(true);
}

void MoreGamesPanel::Close() {
    if (CloseInMenu) {
        CloseInMenu();
        return;
    }
    if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
}

void MoreGamesPanel::OpenLink() {
    try {
        Application::OpenUrl(PageAddresses::Load().DeveloperAddress());
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the developer's page does not open");
    }
    // Reached after an AssetError too, so the panel closes even if no page opened.
    Close();
}

}  // namespace rr
