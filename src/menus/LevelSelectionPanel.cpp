/*
 * Builds the row of level buttons from a template and acts on the level picked. At start
 * LoadLevelsScrollView sizes the parent, places the scroll view and builds the list;
 * UpdateLevelPanel repeats this without scrolling. BuildList copies the unlocked and current
 * levels into the buttons, so a later change to either shows only after another build. A click
 * comes back as SelectedLevel, which stores the level, followed by PlayLevel, which swaps the list
 * for the garage.
 */
#include "menus/LevelSelectionPanel.hpp"

#include "audio/MasterSoundManager.hpp"
#include "classic_run/AllGameLevelsInfo.hpp"
#include "menus/LevelButtonProperties.hpp"
#include "menus/MainMenuPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/TemplateLibrary.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "profile/GameManager.hpp"

namespace rr {

void LevelSelectionPanel::OnCreated() {
    instance = this;
    Operations::Bind("LevelSelectionPanel.LoadLevelsScrollView", this, &LevelSelectionPanel::LoadLevelsScrollView);
    Operations::Bind("LevelSelectionPanel.UpdateLevelPanel", this, &LevelSelectionPanel::UpdateLevelPanel);
    Operations::Bind("LevelSelectionPanel.SelectedLevel", this, &LevelSelectionPanel::SelectedLevel);
    Operations::Bind("LevelSelectionPanel.PlayLevel", this, &LevelSelectionPanel::PlayLevel);
}

void LevelSelectionPanel::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

float LevelSelectionPanel::OpeningScrollPosition(int current, int total) {
    // Levels 1 and 2 keep the scene's position, and a total of zero never reaches the division.
    // Level 10 of 50 gives 10 / 50 * 0.7 = 0.14; the last level gives 0.7.
    if (current <= 2 || total <= 0) return -1.0f;
    return static_cast<float>(current) / static_cast<float>(total) * kScrollShare;
}

void LevelSelectionPanel::LoadLevelsScrollView() {
    const AllGameLevelsInfo& levels = *AllGameLevelsInfo::Instance();
    // The parent takes its width first: a scroll view cannot move over content it does not have.
    SizeParent(levels.TotalLevelNumber);
    const float position = OpeningScrollPosition(levels.PP_CurrentLevelNumber(), levels.TotalLevelNumber);
    if (position >= 0.0f) {
        if (ScrollRect* scroll = myScrollRect.Get())
            scroll->SetHorizontalNormalizedPosition(position);
        else
            Log::Error("LevelSelectionPanel on " + Obj().Path() + " has no scroll view to bring the current level into view");
    }
    BuildList();
}

void LevelSelectionPanel::UpdateLevelPanel() {
    SizeParent(AllGameLevelsInfo::Instance()->TotalLevelNumber);
    BuildList();
}

void LevelSelectionPanel::SelectedLevel(int level) {
    const AllGameLevelsInfo& levels = *AllGameLevelsInfo::Instance();
    // A locked level is refused without a message. Zero and negative levels are not above the
    // unlocked one, so they get past this test and need the check below.
    if (levels.PP_UnlockedLevels() < level) return;
    if (level < 1) {
        Log::Error("LevelSelectionPanel: level " + std::to_string(level) + " is no level (levels count from 1)");
        return;
    }
    levels.SetPP_CurrentLevelNumber(level);
    Log::Info("CL " + std::to_string(levels.PP_CurrentLevelNumber()));
}

void LevelSelectionPanel::PlayLevel() {
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(AudioClipsType::PlayAndStart);
    MainMenuPanel* home = MainMenuPanel::Instance;
    if (!home) {
        Log::Error("LevelSelectionPanel: no classic main menu to open the garage in");
        return;
    }
    Show(home->LevelSelectPanel, false);
    Show(home->GarageCarSelectionPanel, true);
    // The panel just opened goes first and the one it replaced second.
    if (GameManager* manager = GameManager::Instance)
        manager->PanelStack(home->GarageCarSelectionPanel.Get(), home->LevelSelectPanel.Get());
}

void LevelSelectionPanel::SizeParent(int total) const {
    SceneObject* parent = LevelGenerationParent.Get();
    RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    // 30 levels at a spacing of 200 give a width of 6000; a negative total counts as zero.
    if (rect) rect->sizeDelta.x = static_cast<float>(std::max(total, 0)) * buttonSpacing;
}

void LevelSelectionPanel::BuildList() {
    SceneObject* parent = LevelGenerationParent.Get();
    if (!parent) {
        Log::Error("LevelSelectionPanel on " + Obj().Path() + " has no LevelGenerationParent to put the level buttons in");
        return;
    }
    // Old buttons go first, so building twice never doubles the list.
    RemoveOldButtons();
    // Checked once here because MakeButton dereferences the result of Find without a test. The old
    // buttons are already on their way out, so a missing template leaves an empty list.
    if (!TemplateLibrary::Find(LevelPrefab)) {
        Log::Error("LevelSelectionPanel on " + Obj().Path() + ": no level button template \"" + LevelPrefab +
                   "\"; the level list stays empty");
        return;
    }
    const AllGameLevelsInfo& levels = *AllGameLevelsInfo::Instance();
    const int unlocked = levels.PP_UnlockedLevels();
    const int current = levels.PP_CurrentLevelNumber();
    for (int level = 1; level <= levels.TotalLevelNumber; ++level) {
        LevelButtonProperties* button = MakeButton(level);
        // The buttons share one template, so one without the component would fail for each level;
        // stopping at the first avoids repeating the error.
        if (!button) return;
        // Levels count from 1, so with 3 unlocked, levels 1 to 3 are open and level 4 is the first
        // locked one.
        button->IsLocked = level > unlocked;
        Show(button->LockLevelBG, button->IsLocked);
        Show(button->Outline, level == current);
    }
}

// The old buttons go at the end of the frame; renamed now, so the new ones are the only ones
// found by their names meanwhile.
void LevelSelectionPanel::RemoveOldButtons() const {
    // The parent must be alive here; BuildList checks it before calling.
    SceneObject& parent = *LevelGenerationParent.Get();
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        SceneObject* old = parent.Child(i);
        // A second build in the same frame still finds the first build's buttons among the
        // children; skipping them avoids a second " (old)" and a second Destroy.
        if (old->IsDestroying()) continue;
        old->SetName(old->Name() + " (old)");
        GetWorld().Destroy(*old);
    }
}

LevelButtonProperties* LevelSelectionPanel::MakeButton(int level) {
    SceneObject& object = GetWorld().Instantiate(*TemplateLibrary::Find(LevelPrefab), LevelGenerationParent.Get());
    auto* button = object.GetComponent<LevelButtonProperties>();
    if (!button) {
        Log::Error("LevelSelectionPanel: the level button template \"" + LevelPrefab + "\" has no LevelButtonProperties");
        // The instance is already in the list by now, so it is removed rather than left as a
        // button that cannot be filled in.
        GetWorld().Destroy(object);
        return nullptr;
    }
    const std::string shown = std::to_string(level);
    object.SetName(kButtonName + shown);
    // Added to the template's own x, which stays the start of the row: at a spacing of 200, level
    // 1 does not move and level 3 sits 400 further right.
    if (auto* rect = object.GetComponent<RectTransform>())
        rect->anchoredPosition.x += static_cast<float>(level - 1) * buttonSpacing;
    if (Text* label = button->LevelNumber.Get()) label->text = shown;
    return button;
}

}  // namespace rr
