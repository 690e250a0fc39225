#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class LevelButtonProperties;
class ScrollRect;

// The classic level list: one row of buttons, one per level of the classic catalog, from
// the `LevelPrefab` template. Levels above the unlocked one show the lock and ignore clicks;
// the current level carries the highlight and is scrolled into view when the list first
// shows. Picking a level stores it and opens the classic garage.
class LevelSelectionPanel : public Component {
public:
    static inline thread_local LevelSelectionPanel* instance = nullptr;
    // The shown name of level n's button is this followed by n ("LevelButton3").
    static constexpr const char* kButtonName = "LevelButton";
    // From level 3 on, the list opens scrolled to current ÷ total × this.
    static constexpr float kScrollShare = 0.7f;

    // The name of the button template, which carries LevelButtonProperties.
    std::string LevelPrefab = "ClassicLevelButton";
    Weak<SceneObject> LevelGenerationParent;
    Weak<ScrollRect> myScrollRect;
    // Distance between the left edges of two neighbouring buttons, in reference units; the
    // parent is made wide enough for every button.
    float buttonSpacing = 200.0f;

    void LoadLevelsScrollView();
    // Builds the list again without moving the scroll view.
    void UpdateLevelPanel();
    // Stores `level` (counted from 1) as the current level, unless it is above the unlocked one.
    void SelectedLevel(int level);
    // Leaves the list for the garage.
    void PlayLevel();

    // Where the list opens for current level `current` of `total`, or a negative number
    // when the scene's position stays.
    static float OpeningScrollPosition(int current, int total);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnStart() override { LoadLevelsScrollView(); }

private:
    void SizeParent(int total) const;
    void BuildList();
    void RemoveOldButtons() const;
    LevelButtonProperties* MakeButton(int level);
};

}  // namespace rr
