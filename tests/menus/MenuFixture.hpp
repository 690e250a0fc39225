#pragma once

#include <string>

#include "menus/BackStack.hpp"
#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/GameFixture.hpp"

namespace rr::test {

// The game booted to its real menu scene, the privacy notice already accepted (unless a
// test clears `privacyAccepted` in its constructor).
class MenuFixture : public GameFixture {
protected:
    void BeforeBoot() override {
        if (privacyAccepted) PreferenceStore::SetInt("privacyPolicy", 1);
    }

    BackStack& History() { return *BackStack::Instance; }
    MainMenu& Menu() { return *MainMenu::Instance; }
    SceneObject& MainPanel() { return *Menu().Panel.Get(); }

    // A hidden full-screen panel in the menu, for the history to show.
    SceneObject& MakePanel(const std::string& name) {
        SceneObject& panel = Find("MenuCanvas")->CreateChild(name);
        panel.SetLayer(kUiLayer);
        panel.AddComponent<RectTransform>().StretchToParent();
        panel.AddComponent<Image>().color = {0.0f, 0.0f, 0.0f, 0.6f};
        panel.SetActive(false);
        return panel;
    }

    bool Shown(const std::string& name) {
        SceneObject* object = Find(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object && object->ActiveInHierarchy();
    }
    bool BackIconShown() { return Shown("BackImage") && !Shown("QuitImage"); }
    bool QuitIconShown() { return Shown("QuitImage") && !Shown("BackImage"); }
    float CornerY(const std::string& button) { return Find(button)->GetComponent<RectTransform>()->anchoredPosition.y; }

    bool privacyAccepted = true;
};

}  // namespace rr::test
