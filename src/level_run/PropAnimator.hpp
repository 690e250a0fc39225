#pragma once

#include <string>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

namespace rr {

class Animator;

// Starts a prop's animation: before the first frame it sets the animator's float
// "animationSpeed" and fires the trigger named by animatorTrigger.
class PropAnimator : public Component {
public:
    static constexpr const char* kSpeedParameter = "animationSpeed";

    // Its own object's animator (taken when created, if not given).
    Weak<Animator> animator;
    std::string animatorTrigger;
    float animationSpeed = 1.0f;

protected:
    void OnCreated() override;
    void OnStart() override;
};

}  // namespace rr
