/*
 * Ties the menu scene together: it binds the button operations, lends the more-games panel its way
 * into the panel history, refreshes the other panels and starts levels. The hooks set on creation
 * lead back to the history and are taken away again on destruction. Both quick starts meet in
 * StartLevel, which stores the level number before it asks for the gameplay scene.
 */
#include "menus/MainMenu.hpp"

#include "audio/SoundManager.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/BackStack.hpp"
#include "menus/GaragePanel.hpp"
#include "menus/LevelsPanel.hpp"
#include "menus/MoreGamesPanel.hpp"
#include "menus/SettingsPanel.hpp"
#include "menus/StorePanel.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {
namespace {

// Panels that live in the menu scene open through the history while the menu is there.
void OpenThroughHistory(SceneObject& panel) {
    if (MainMenu::Instance) Show(MainMenu::Instance->BackButton, true);
    if (BackStack::Instance) BackStack::Instance->Push(panel);
}

void StepBack() {
    if (BackStack::Instance) BackStack::Instance->Pop();
}

}  // namespace

void MainMenu::OnCreated() {
    Instance = this;
    // Reads Instance at each call, so it can stay set after the menu is gone: it then answers
    // false.
    SoundManager::MainMenuPresent = [] { return MainMenu::Instance != nullptr; };
    MoreGamesPanel::OpenInMenu = OpenThroughHistory;
    MoreGamesPanel::CloseInMenu = StepBack;
    Operations::Bind("MainMenu.InitMainMenu", this, &MainMenu::InitMainMenu);
    Operations::Bind("MainMenu.PlayLevel", this, &MainMenu::PlayLevel);
    Operations::Bind("MainMenu.TryNewCar", this, &MainMenu::TryNewCar);
    Operations::Bind("MainMenu.GoBack", this, &MainMenu::GoBack);
    Operations::Bind("MainMenu.QuitTheGame", this, &MainMenu::QuitTheGame);
}

void MainMenu::OnDestroyed() {
    // If another menu has replaced this one, the hooks serve that menu now, and clearing them
    // would cut it off from the history.
    if (Instance != this) return;
    Instance = nullptr;
    MoreGamesPanel::OpenInMenu = nullptr;
    MoreGamesPanel::CloseInMenu = nullptr;
}

void MainMenu::InitMainMenu() {
    Show(BackImage, false);
    Show(QuitImage, true);
    if (SceneObject* panel = Panel.Get(); panel && BackStack::Instance) BackStack::Instance->DefaultPanelAndReset(*panel);
    if (GaragePanel::Instance) GaragePanel::Instance->UpdatePanel();
    if (SettingsPanel::Instance) SettingsPanel::Instance->Init();
    if (LevelsPanel::Instance) LevelsPanel::Instance->UpdatePanel();
    if (StorePanel* store = StorePanel::Get()) store->UpdateStore();
}

void MainMenu::PlayLevel() { StartLevel(kPlayLevel); }

void MainMenu::TryNewCar() { StartLevel(kTryNewCarLevel); }

void MainMenu::StartLevel(int level) {
    // Stored before the load is requested, so the choice is in place when the scene comes up.
    // Without a loader the number stays stored and the error counts from 1: level 3 is logged as
    // 4.
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level);
    if (LoadingManager::Instance)
        LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, true, true, false);
    else
        Log::Error("MainMenu: no scene loader to start level " + std::to_string(level + 1));
}

void MainMenu::GoBack() { StepBack(); }

void MainMenu::QuitTheGame() { Application::Quit(); }

}  // namespace rr
