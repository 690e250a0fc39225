#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Animator;

// The bottom-left corner with the store button and the more-games button, in the menu and
// in a level: shown with an attention animation, hidden, and raised above the garage's
// own controls or lowered to the corner.
class BottomLeftPanel : public Component {
public:
    static inline thread_local BottomLeftPanel* Instance = nullptr;
    static constexpr float kRaisedY = 160.0f;
    static constexpr float kLoweredY = 45.0f;

    Weak<SceneObject> StoreButton;
    Weak<SceneObject> MoreGamesButton;
    Weak<SceneObject> AnimatedObject;
    std::string trigger = "PlayAnimation";
    Weak<Animator> animator;

    // yes: both buttons shown and `trigger` fired (AnimatedObject stays as it is); no: both
    // buttons and AnimatedObject hidden. Bound as "BottomLeftPanel.ShowBottomLeftPanel".
    void ShowBottomLeftPanel(bool yes);
    // The buttons' anchored y: 160 raised, 45 lowered; x is kept.
    void MoveUpBottomLeftPanel(bool yes);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace rr
