/*
 * Handles the privacy notice in its two roles, told apart by the stored acceptance. Before
 * acceptance, Accept stores it and switches the panels directly; afterwards it just pops the
 * history entry that OpenPanel pushed. The accepted state lives in the preferences, not in the
 * component.
 */
#include "menus/PrivacyPolicy.hpp"

#include "ads/PageAddresses.hpp"
#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "platform/assets/AssetError.hpp"
#include "platform/core/Application.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace rr {

void PrivacyPolicy::OnCreated() {
    Operations::Bind("PrivacyPolicy.OpenPanel", this, &PrivacyPolicy::OpenPanel);
    Operations::Bind("PrivacyPolicy.Accept", this, &PrivacyPolicy::Accept);
    Operations::Bind("PrivacyPolicy.ReadMore", this, &PrivacyPolicy::ReadMore);
}

PrivacyPolicy* PrivacyPolicy::Instance() {
    // While the reference is empty each call searches again, so asking before a panel exists does
    // not fix a null answer. Without a current world the result is null.
    if (!instance_)
        if (World* world = World::Current()) instance_ = world->FindComponent<PrivacyPolicy>(true);
    return instance_.Get();
}

bool PrivacyPolicy::PrivacyAccepted() { return PreferenceStore::GetInt(kAcceptedKey, 0) != 0; }

void PrivacyPolicy::SetPrivacyAccepted(bool accepted) { PreferenceStore::SetInt(kAcceptedKey, accepted ? 1 : 0); }

void PrivacyPolicy::OpenPanel() {
    if (MainMenu::Instance)
        if (SceneObject* back = MainMenu::Instance->BackButton.Get()) back->SetActive(true);
    if (SceneObject* panel = Panel.Get(); panel && BackStack::Instance) BackStack::Instance->Push(*panel);
}

void PrivacyPolicy::Accept() {
    // Has to be tested before the acceptance is stored below, or the first visit would also take
    // the history route and the menu would not be opened here.
    if (PrivacyAccepted()) {
        if (BackStack::Instance) BackStack::Instance->Pop();
        return;
    }
    SetPrivacyAccepted(true);
    if (SceneObject* panel = Panel.Get()) panel->SetActive(false);
    if (MainMenu::Instance)
        if (SceneObject* menu = MainMenu::Instance->Panel.Get()) menu->SetActive(true);
    if (BottomLeftPanel::Instance) BottomLeftPanel::Instance->ShowBottomLeftPanel(true);
}

void PrivacyPolicy::ReadMore() {
    try {
        // Reading on neither accepts the policy nor closes the panel.
        Application::OpenUrl(PageAddresses::Load().privacyPolicy);
    } catch (const AssetError& e) {
        Log::Error(std::string(e.what()) + "; the privacy policy page does not open");
    }
}

}  // namespace rr
