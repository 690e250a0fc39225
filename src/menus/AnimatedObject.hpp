#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Animator;

// An entrance animation on a menu element, played once the loading screen has gone. The
// first one to start clears FirstTime for all of them: from then on an element with
// playOnEnable plays as soon as it is enabled.
class AnimatedObject : public Component {
public:
    // Set at the start of every run (a new world).
    static bool& FirstTime();

    bool playOnEnable = false;
    Weak<Animator> animator;
    std::string trigger = "PlayAnimation";

    void PlayAnimation();

protected:
    void OnStart() override;
    void OnEnabled() override;

private:
    Routine PlayWhenLoaded();
};

}  // namespace rr
