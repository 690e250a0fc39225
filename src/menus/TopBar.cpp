#include "menus/TopBar.hpp"

#include "audio/MasterSoundManager.hpp"
#include "menus/MainMenuPanel.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/GameManager.hpp"

namespace rr {

void TopBar::OnCreated() {
    Instance = this;
    Operations::Bind("TopBar.OpenSettings", this, &TopBar::OpenSettings);
    Operations::Bind("TopBar.OpenRateUsPanel", this, &TopBar::OpenRateUsPanel);
    Operations::Bind("TopBar.OpenStorePanel", this, &TopBar::OpenStorePanel);
}

void TopBar::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void TopBar::OpenSettings() {
    if (MainMenuPanel::Instance) Open(MainMenuPanel::Instance->SettingsPanel);
}

void TopBar::OpenRateUsPanel() {
    if (MainMenuPanel::Instance) Open(MainMenuPanel::Instance->RateUsPanel);
}

void TopBar::OpenStorePanel() {
    if (MainMenuPanel::Instance) Open(MainMenuPanel::Instance->StorePanel);
}

// The panel opens over whatever full panel is shown (the main menus panel, the level list
// or the garage), and the record keeps that one as the panel to step back to: from the
// main menus panel that is the menu itself; from the level list or the garage, the back
// step returns there instead of showing the main menus panel on top of it.
void TopBar::Open(const Weak<SceneObject>& panel) {
    MainMenuPanel& menu = *MainMenuPanel::Instance;
    Show(panel, true);
    if (GameManager* profile = GameManager::Instance) {
        SceneObject* beneath = profile->CurrentPanel.Get();
        if (!beneath || menu.IsTopBarPanel(beneath)) beneath = profile->PreviousPanel.Get();
        if (!beneath || menu.IsTopBarPanel(beneath)) beneath = menu.MainMenusPanel.Get();
        profile->PanelStack(panel.Get(), beneath);
    }
    if (MasterSoundManager::Instance) MasterSoundManager::Instance->PlaySFX(AudioClipsType::ButtonPress);
}

}  // namespace rr
