#include "menus/MainMenuPanel.hpp"

#include "ads/PageAddresses.hpp"
#include "audio/MasterSoundManager.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/GarageSelectionPanel.hpp"
#include "menus/LevelsPanel.hpp"
#include "menus/MainInfoPanel.hpp"
#include "menus/MainMenu.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/GameManager.hpp"

namespace rr {
namespace {

void PlaySound(AudioClipsType clip) {
    if (MasterSoundManager::Instance) MasterSoundManager::Instance->PlaySFX(clip);
}

}  // namespace

void MainMenuPanel::OnCreated() {
    Instance = this;
    Operations::Bind("MainMenuPanel.InitMainMenu", this, &MainMenuPanel::InitMainMenu);
    Operations::Bind("MainMenuPanel.PlayButton", this, &MainMenuPanel::PlayButton);
    Operations::Bind("MainMenuPanel.InitAllPanels", this, &MainMenuPanel::InitAllPanels);
    Operations::Bind("MainMenuPanel.PlayLevel", this, &MainMenuPanel::PlayLevel);
    Operations::Bind("MainMenuPanel.TryNewCar", this, &MainMenuPanel::TryNewCar);
    Operations::Bind("MainMenuPanel.GoBack", this, &MainMenuPanel::GoBack);
    Operations::Bind("MainMenuPanel.QuitTheGame", this, &MainMenuPanel::QuitTheGame);
    Operations::Bind("MainMenuPanel.RateUsOnPlayStore", this, &MainMenuPanel::RateUsOnPlayStore);
}

void MainMenuPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void MainMenuPanel::OnStart() {
    ShowTopBar();
    if (MasterSoundManager::Instance) MasterSoundManager::Instance->PlayGameMusic();
    if (GameManager::Instance) GameManager::Instance->PanelStack(MainMenusPanel.Get(), nullptr);
    InitMainMenu();
    if (MainInfoPanel* dialog = MainInfoPanel::instance; dialog && PreferenceStore::TakeReadOnlyNotice())
        dialog->ShowReadOnlySave();
}

void MainMenuPanel::ShowTopBar() {
    if (GameManager::Instance) Show(GameManager::Instance->TopBarPanel, true);
}

void MainMenuPanel::InitMainMenu() {
    ShowTopBar();
    GameManager* profile = GameManager::Instance;
    if (!profile) return;
    if (profile->CheckMoresCars) OpenGarageOnMoreCars();
    profile->CameFromGamePlay = false;
}

// A level sent the player to look at more cars: the garage opens on the next car to buy,
// with the finger on the browse buttons. The record names the garage, so the back step
// leaves it for the level list and then the main menus panel, as from a garage reached by
// the level list.
void MainMenuPanel::OpenGarageOnMoreCars() {
    Log::Info("RunCheckMore");
    GameManager& profile = *GameManager::Instance;
    profile.CheckMoresCars = false;
    Show(GarageCarSelectionPanel, true);
    Show(MainMenusPanel, false);
    Show(TutFinger, true);
    profile.PanelStack(GarageCarSelectionPanel.Get(), LevelSelectPanel.Get());
    if (GarageSelectionPanel::Instance) GarageSelectionPanel::Instance->UpdateCheckMoreCarsPanel();
}

void MainMenuPanel::PlayButton() {
    Show(MainMenusPanel, false);
    Show(LevelSelectPanel, true);
    if (GameManager::Instance) GameManager::Instance->PanelStack(LevelSelectPanel.Get(), MainMenusPanel.Get());
    PlaySound(AudioClipsType::PlayAndStart);
}

void MainMenuPanel::InitAllPanels() {
    if (GaragePanel::Instance) GaragePanel::Instance->Init();
    if (LevelsPanel::Instance) LevelsPanel::Instance->Init();
}

// The current generation's quick starts; a classic home has no scene loader of that
// generation, so there they only say why nothing happens.
void MainMenuPanel::PlayLevel() {
    if (MainMenu::Instance) MainMenu::Instance->PlayLevel();
    else Log::Error("MainMenuPanel.PlayLevel: this menu has no current-generation level start");
}

void MainMenuPanel::TryNewCar() {
    if (MainMenu::Instance) MainMenu::Instance->TryNewCar();
    else Log::Error("MainMenuPanel.TryNewCar: this menu has no current-generation level start");
}

void MainMenuPanel::GoBack() {
    if (MainMenu::Instance) MainMenu::Instance->GoBack();
    else if (GameManager::Instance) GameManager::Instance->HandleBackButton();
}

void MainMenuPanel::QuitTheGame() { Application::Quit(); }

void MainMenuPanel::RateUsOnPlayStore() {
    try {
        Application::OpenUrl(PageAddresses::Load().StoreAddress());
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the store page cannot be opened");
    }
    // Closed with the back step, so the settings and store buttons take presses again.
    GameManager* profile = GameManager::Instance;
    if (profile && profile->CurrentPanel.Get() == RateUsPanel.Get()) profile->HandleBackButton();
    else Show(RateUsPanel, false);
}

bool MainMenuPanel::IsTopBarPanel(const SceneObject* panel) const {
    return panel && (panel == SettingsPanel.Get() || panel == RateUsPanel.Get() || panel == StorePanel.Get());
}

}  // namespace rr
