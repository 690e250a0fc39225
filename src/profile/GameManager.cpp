#include "profile/GameManager.hpp"

#include "menus/MainMenuPanel.hpp"
#include "menus/TopBar.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/vehicle_kit/VehicleSettings.hpp"
#include "profile/NumberFormat.hpp"

namespace rr {

int GameManager::Cash() const { return PreferenceStore::GetInt(kCashKey, kDefaultCash); }

void GameManager::SetCash(int value) {
    PreferenceStore::SetInt(kCashKey, value);
    SceneObject* topBar = TopBarPanel.Get();
    Text* label = cashButtonText.Get();
    if (topBar && topBar->ActiveSelf() && label) label->text = FormatCash(value);
}

bool GameManager::CheckMoreCarsTutorial() const {
    return PreferenceStore::GetInt(kCheckMoreCarsTutorialKey, 0) == 1;
}

void GameManager::SetCheckMoreCarsTutorial(bool value) {
    PreferenceStore::SetInt(kCheckMoreCarsTutorialKey, value ? 1 : 0);
}

int GameManager::ShowTutorial() const {
    return PreferenceStore::GetInt(kShowTutorialKey, kDefaultShowTutorial);
}

void GameManager::SetShowTutorial(int value) { PreferenceStore::SetInt(kShowTutorialKey, value); }

bool GameManager::GameRated() const { return PreferenceStore::GetInt(kGameRatedKey, 0) == 1; }

void GameManager::SetGameRated(bool value) { PreferenceStore::SetInt(kGameRatedKey, value ? 1 : 0); }

namespace {

void SetInteractable(const Weak<Button>& button, bool on) {
    if (Button* b = button.Get()) b->interactable = on;
}

// The full panel a back step from `panel` leads to: the level list's is the main menus
// panel, the garage's the level list. The main menus panel has none.
SceneObject* PanelBefore(const MainMenuPanel& menu, const SceneObject* panel) {
    if (panel && panel == menu.LevelSelectPanel.Get()) return menu.MainMenusPanel.Get();
    if (panel && panel == menu.GarageCarSelectionPanel.Get()) return menu.LevelSelectPanel.Get();
    return nullptr;
}

}  // namespace

void GameManager::PanelStack(SceneObject* current, SceneObject* previous) {
    CurrentPanel = Weak<SceneObject>(current);
    PreviousPanel = Weak<SceneObject>(previous);
    const MainMenuPanel* menu = MainMenuPanel::Instance;
    const TopBar* bar = TopBar::Instance;
    if (!menu || !bar || !current) return;
    if (current == menu->SettingsPanel.Get()) {
        SetInteractable(bar->RateUsBtn, false);
        SetInteractable(bar->StoreBtn, false);
    } else if (current == menu->RateUsPanel.Get()) {
        SetInteractable(bar->SettingBtn, false);
        SetInteractable(bar->StoreBtn, false);
    } else if (current == menu->StorePanel.Get()) {
        SetInteractable(bar->RateUsBtn, false);
        SetInteractable(bar->SettingBtn, false);
    }
}

// The record follows the step, so every back step leads one panel nearer the main menus
// panel and the quit question comes only from there. A record without a previous panel
// steps back to the main menus panel rather than leaving the screen empty.
void GameManager::HandleBackButton() {
    MainMenuPanel* menu = MainMenuPanel::Instance;
    if (!menu) return;
    SceneObject* current = CurrentPanel.Get();
    if (current && current == menu->MainMenusPanel.Get()) {
        Show(menu->QuitPanel, true);
        return;
    }
    SceneObject* back = PreviousPanel.Get();
    if (!back) back = menu->MainMenusPanel.Get();
    if (current) current->SetActive(false);
    if (back) back->SetActive(true);
    PanelStack(back, PanelBefore(*menu, back));
    if (const TopBar* bar = TopBar::Instance) {
        SetInteractable(bar->SettingBtn, true);
        SetInteractable(bar->RateUsBtn, true);
        SetInteractable(bar->StoreBtn, true);
    }
}

void GameManager::LinkTopBar(SceneObject& topBarPanel, Text& cashText) {
    TopBarPanel = Weak<SceneObject>(&topBarPanel);
    cashButtonText = Weak<Text>(&cashText);
    SetCash(Cash());
}

std::string GameManager::FormatCash(int value) { return NumberFormat::Player().N0(value); }

void GameManager::OnCreated() {
    Instance = this;
    Operations::Bind("GameManager.HandleBackButton", this, &GameManager::HandleBackButton);
}

void GameManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::OnStart() {
    // The player drives with the on-screen controls.
    VehicleSettings::SetController(ControllerType::Mobile);
    SetCash(Cash());
}

// Every frame, so the label follows any change to the balance within a frame, whoever made
// it, and catches up as soon as the top bar shows again.
void GameManager::OnFrame() { SetCash(Cash()); }

}  // namespace rr
