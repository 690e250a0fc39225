/*
 * Reads the level from the button's own label, so the label must hold a bare number, then has the
 * classic level list store that level and open the garage.
 */
#include "menus/LevelButtonProperties.hpp"

#include <charconv>

#include "audio/MasterSoundManager.hpp"
#include "menus/LevelSelectionPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

void LevelButtonProperties::SelectThisLevel() {
    const std::string text = LevelNumber ? LevelNumber->text : std::string();
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so "12a" would pass as 12 without
    // the end test; an empty label already fails with an error.
    if (error != std::errc() || end != text.data() + text.size()) {
        Log::Error("LevelButtonProperties on " + Obj().Path() + ": the level number \"" + text + "\" is not a number");
        return;
    }
    if (IsLocked) return;
    if (LevelSelectionPanel* list = LevelSelectionPanel::instance) {
        list->SelectedLevel(number);
        list->PlayLevel();
    } else {
        Log::Error("LevelButtonProperties on " + Obj().Path() + ": no classic level list to pick level " + text);
    }
    if (MasterSoundManager* sound = MasterSoundManager::Instance) sound->PlaySFX(AudioClipsType::ButtonPress);
}

}  // namespace rr
