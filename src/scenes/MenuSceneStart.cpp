#include "scenes/MenuSceneStart.hpp"

#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

void Show(const Weak<SceneObject>& object, bool on) {
    if (SceneObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void MenuSceneStart::OnStart() {
    if (MainMenu::Instance) MainMenu::Instance->InitMainMenu();
    if (!PrivacyPolicy::PrivacyAccepted()) StartRoutine(AskForPrivacyAcceptance());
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
