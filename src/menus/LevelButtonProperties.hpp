#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// One button of the classic level list: its number, its lock overlay and the highlight of
// the current level. A click on an unlocked button picks its level and opens the garage.
class LevelButtonProperties : public Component {
public:
    Weak<Text> LevelNumber;
    Weak<SceneObject> LockLevelBG;
    bool IsLocked = false;
    Weak<SceneObject> Outline;
    // Visuals of the button that no behaviour reads.
    Weak<SceneObject> LevelBG;
    Weak<SceneObject> CurrentLevelBG;

    void SelectThisLevel();
};

}  // namespace rr
