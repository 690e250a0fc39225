/*
 * Builds a level list in two rows and hands the picked level to the garage. Levels count from 0
 * here, while names and labels show one more. UpdatePanel retires the old buttons, resets the
 * offsets and walks the levels; MakeButton places each button from rectLeft and rectRight as they
 * stand at that moment, so they may move on only after a column's lower button is made.
 * MakePickable then gives the open levels their listener and style, while locked ones keep the
 * template's.
 */
#include "menus/LevelsPanel.hpp"

#include "menus/GaragePanel.hpp"
#include "menus/LevelButton.hpp"
#include "menus/MainMenu.hpp"
#include "menus/BackStack.hpp"
#include "menus/RectTransformExtensions.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "profile/S_AllLevels.hpp"

namespace rr {

void LevelsPanel::OnCreated() {
    Instance = this;
    Operations::Bind("LevelsPanel.OpenPanel", this, &LevelsPanel::OpenPanel);
    Operations::Bind("LevelsPanel.SelectLevel", this, &LevelsPanel::SelectLevel);
}

void LevelsPanel::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void LevelsPanel::OpenPanel() {
    if (MainMenu::Instance)
        if (SceneObject* back = MainMenu::Instance->BackButton.Get()) back->SetActive(true);
    if (SceneObject* panel = Panel.Get(); panel && BackStack::Instance) BackStack::Instance->Push(*panel);
}

void LevelsPanel::SelectLevel(int levelNumber) {
    // Stored before the garage opens, because the garage plays whichever level is stored.
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(levelNumber);
    if (GaragePanel::Instance)
        GaragePanel::Instance->OpenPanel();
    else
        Log::Error("LevelsPanel: no garage to open for level " + std::to_string(levelNumber + 1));
}

void LevelsPanel::UpdatePanel() {
    SceneObject* parent = content.Get();
    if (!parent) {
        Log::Error("LevelsPanel on " + Obj().Path() + " has no content to put the level buttons in");
        return;
    }
    // Each build starts from the first column; offsets left by an earlier build would push the
    // whole list sideways.
    rectLeft = 0.0f;
    rectRight = 0.0f;
    // The old buttons go at the end of the frame; renamed now, so the new ones are the only
    // ones found by their names meanwhile.
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        SceneObject* old = parent->Child(i);
        old->SetName(old->Name() + " (old)");
        GetWorld().Destroy(*old);
    }
    const S_AllLevels& levels = *S_AllLevels::Instance();
    const int total = levels.TotalLevels();
    if (total <= 0) return;
    // Both templates are checked before any button is made, so a missing one cannot leave half a
    // list, and MakeButton can dereference Find's result.
    for (const std::string* name : {&levels.levelButtonPrefab, &levels.levelButtonPrefab2})
        if (!TemplateLibrary::Find(*name)) {
            Log::Error("LevelsPanel: the level catalog names the button template \"" + *name +
                       "\", which the game does not have; the level list stays empty");
            return;
        }

    // Level 0 stands outside the loop because it is pickable whatever the unlocked count. It takes
    // the top row, so clearing isTopButton puts level 1 beneath it.
    if (LevelButton* first = MakeButton(levels.levelButtonPrefab, 0)) {
        isTopButton = false;
        MakePickable(*first, 0);
        first->ShowStars(levels.TotalStarsEarned(0));
    }
    const int unlocked = levels.PP_UnlockedLevels();
    for (int n = 1; n < total; ++n) {
        const bool top = isTopButton;
        isTopButton = !top;
        LevelButton* button = MakeButton(top ? levels.levelButtonPrefab : levels.levelButtonPrefab2, n);
        // The lower row's button closes a column; the next column starts one width on.
        if (!top) {
            // Levels 0 and 1 share offset 0, levels 2 and 3 sit one column width on, levels 4 and
            // 5 two. The right offset falls by as much as the left one grows, so buttons move over
            // without changing width.
            rectLeft += kColumnWidth;
            rectRight -= kColumnWidth;
        }
        // Skipped only after the offsets have moved on, so a button that could not be made does
        // not shift the later ones.
        if (!button) continue;
        // n counts from 0: with 3 unlocked, n = 0, 1 and 2 are pickable, shown as levels 1 to 3.
        if (n < unlocked) MakePickable(*button, n);
        button->ShowStars(levels.TotalStarsEarned(n));
    }
}

LevelButton* LevelsPanel::MakeButton(const std::string& templateName, int levelNumber) {
    SceneObject& slot = GetWorld().Instantiate(*TemplateLibrary::Find(templateName), content.Get());
    LevelButton* button = slot.GetComponentInChildren<LevelButton>(true);
    Button* clickable = button ? button->button.Get() : nullptr;
    if (!clickable) {
        Log::Error("LevelsPanel: the level button template \"" + templateName + "\" has no LevelButton with a button");
        return nullptr;
    }
    const std::string shown = std::to_string(levelNumber + 1);
    slot.SetName("LevelSlot" + shown);
    clickable->Obj().SetName(kButtonName + shown);
    // Stars by level too ("LevelButton3Star2"), so each level's stars can be told apart.
    for (size_t i = 0; i < button->Stars.size(); ++i)
        if (SceneObject* star = button->Stars[i].Get()) star->SetName(kButtonName + shown + "Star" + std::to_string(i + 1));
    // The offsets go on the clickable button, not on the slot that was instantiated around it.
    if (RectTransform* rect = clickable->GetComponent<RectTransform>()) {
        RectTransformExtensions::SetLeft(*rect, rectLeft);
        RectTransformExtensions::SetRight(*rect, rectRight);
    }
    if (Text* label = button->levelNumberText.Get()) label->text = shown;
    return button;
}

void LevelsPanel::MakePickable(LevelButton& button, int levelNumber) {
    // Dereferenced without a test, so pass only buttons that MakeButton returned; it gives null
    // when the inner button is absent.
    Button& clickable = *button.button.Get();
    clickable.interactable = true;
    // The listener keeps a weak handle, so a click that outlives the panel does nothing. The level
    // is captured by value, which gives each button its own number.
    Weak<LevelsPanel> self(this);
    clickable.AddListener([self, levelNumber] {
        if (LevelsPanel* live = self.Get()) live->SelectLevel(levelNumber);
    });
    ApplyStyle(button, levelNumber);
}

void LevelsPanel::ApplyStyle(LevelButton& button, int levelNumber) const {
    // A single star is enough for a level to count as cleared; an unlocked level with none gets
    // the new look.
    const bool cleared = S_AllLevels::Instance()->TotalStarsEarned(levelNumber) > 0;
    if (Image* image = button.button->GetComponent<Image>()) image->sprite = cleared ? ClearedLevelSprite : NewLevelSprite;
    if (Text* label = button.levelNumberText.Get()) label->color = cleared ? levelButtonClearedColor : levelButtonNewColor;
}

}  // namespace rr
