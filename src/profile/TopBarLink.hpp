#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace rr {

// Sits on the menu's top bar and hands the bar and its cash label to the GameManager of the
// persistent scene when the menu scene comes in, since a scene cannot refer to another
// scene's objects.
class TopBarLink : public Component {
public:
    Weak<Text> cashButtonText;

protected:
    void OnCreated() override;
};

}  // namespace rr
