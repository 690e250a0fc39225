#include "profile/GameManager.hpp"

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

void GameManager::LinkTopBar(SceneObject& topBarPanel, Text& cashText) {
    TopBarPanel = Weak<SceneObject>(&topBarPanel);
    cashButtonText = Weak<Text>(&cashText);
    SetCash(Cash());
}

std::string GameManager::FormatCash(int value) { return NumberFormat::Player().N0(value); }

void GameManager::OnCreated() { Instance = this; }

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
