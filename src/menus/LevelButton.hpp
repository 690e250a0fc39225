#pragma once

#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// One level of the level list: its number, the star icons lit up to the stars earned, and
// the button that picks it. The list fills it in; it has no behaviour of its own.
class LevelButton : public Component {
public:
    Weak<Text> levelNumberText;
    std::vector<Weak<SceneObject>> Stars;
    Weak<Button> button;

    // Lights the first `count` star icons (more than there are lights them all).
    void ShowStars(int count) const;
};

}  // namespace rr
