#include "scenes/MenuSceneStart.hpp"

#include "audio/SoundManager.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/InformationPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "profile/ReadOnlySaveNotice.hpp"

namespace rr {

void MenuSceneStart::OnStart() {
    if (MainMenu::Instance) MainMenu::Instance->InitMainMenu();
    StartRoutine(StartMenuMusic());
    if (!PrivacyPolicy::PrivacyAccepted()) StartRoutine(AskForPrivacyAcceptance());
    InformationPanel* dialog = InformationPanel::Instance;
    if (dialog && PreferenceStore::TakeReadOnlyNotice()) {
        dialog->Heading = kReadOnlySaveHeading;
        dialog->Paragraph = kReadOnlySaveText;
        dialog->Open();
    }
}

// Every change of screen fades the music out; the menu's own track rises again once the
// loading screen has gone, so the player never hears it over the loading counter.
Routine MenuSceneStart::StartMenuMusic() {
    co_await WaitUntil([] { return !LoadingManager::Instance || !LoadingManager::Instance->LoadingDetail; });
    if (SoundManager::Instance) SoundManager::Instance->PlayMusicSmooth();
}

// Until the notice is accepted nothing else of the menu can be used: no main menu panel, no
// corner buttons, no back button. Accepting brings back the menu and the corners itself.
Routine MenuSceneStart::AskForPrivacyAcceptance() {
    MainMenu* menu = MainMenu::Instance;
    if (menu) {
        Show(menu->Panel, false);
        Show(menu->BackButton, false);
    }
    if (BottomLeftPanel::Instance) BottomLeftPanel::Instance->ShowBottomLeftPanel(false);
    Show(TopBarPanel, false);
    Show(PrivacyPanel, true);
    co_await WaitUntil([] { return PrivacyPolicy::PrivacyAccepted(); });
    Show(TopBarPanel, true);
    if (MainMenu::Instance) Show(MainMenu::Instance->BackButton, true);
}

}  // namespace rr
