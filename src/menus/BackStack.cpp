/*
 * Keeps one panel on show and remembers those it replaced. Push moves the current panel onto the
 * history and Pop takes the newest one back, and both also adjust the menu's icons and the corner
 * buttons, skipping whichever instance is absent. DefaultPanelAndReset supplies the panel that Pop
 * falls back to once the history is empty.
 */
#include "menus/BackStack.hpp"

#include "menus/BottomLeftPanel.hpp"
#include "menus/MainMenu.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {
namespace {

bool IsGarage(const SceneObject& panel) { return panel.Name() == BackStack::kGaragePanelName; }

void MoveCorner(bool up) {
    if (BottomLeftPanel::Instance) BottomLeftPanel::Instance->MoveUpBottomLeftPanel(up);
}

void ShowBackIcon(bool back) {
    if (!MainMenu::Instance) return;
    Show(MainMenu::Instance->BackImage, back);
    Show(MainMenu::Instance->QuitImage, !back);
}

}  // namespace

void BackStack::OnCreated() {
    Instance = this;
    Operations::Bind("BackStack.Pop", this, &BackStack::Pop);
}

void BackStack::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void BackStack::Push(SceneObject& panel) {
    ShowBackIcon(true);
    MoveCorner(IsGarage(panel));
    panel.SetActive(true);
    SceneObject* current = currentPanel.Get();
    if (current == &panel) return;
    if (current) {
        current->SetActive(false);
        // Room is made before the append: with a limit of 10 and ten entries, the oldest goes and
        // the count stays at ten. The empty check keeps erase off an empty vector when the limit
        // is 0.
        if (static_cast<int>(BackObjectsStack.size()) >= StackLimit && !BackObjectsStack.empty())
            BackObjectsStack.erase(BackObjectsStack.begin());
        BackObjectsStack.push_back(currentPanel);
    }
    currentPanel = &panel;
}

SceneObject* BackStack::Pop() {
    // Entries whose panel has gone with its scene cannot be shown again.
    while (!BackObjectsStack.empty() && !BackObjectsStack.back()) BackObjectsStack.pop_back();
    const bool empty = BackObjectsStack.empty();
    // Hidden before anything is shown, because the panel shown next can be this same one and
    // hiding it afterwards would blank it.
    Show(currentPanel, false);
    if (empty) {
        Show(DefaultPanel, true);
        MoveCorner(false);
        if (MainMenu::Instance) Show(MainMenu::Instance->QuitPanel, true);
        return DefaultPanel.Get();
    }
    currentPanel = BackObjectsStack.back();
    BackObjectsStack.pop_back();
    SceneObject& shown = *currentPanel.Get();
    shown.SetActive(true);
    const SceneObject* bottom = DefaultPanel.Get();
    if (bottom && shown.Name() == bottom->Name())
        ShowBackIcon(false);
    else
        MoveCorner(IsGarage(shown));
    return &shown;
}

void BackStack::DefaultPanelAndReset(SceneObject& panel) {
    currentPanel = &panel;
    DefaultPanel = &panel;
    BackObjectsStack.clear();
}

}  // namespace rr
