/*
 * An animator already assigned is kept; when none is found, the start does nothing.
 */
#include "level_run/PropAnimator.hpp"

#include "platform/animation/Animator.hpp"

namespace rr {

void PropAnimator::OnCreated() {
    if (!animator) animator = GetComponent<Animator>();
}

void PropAnimator::OnStart() {
    Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat(kSpeedParameter, animationSpeed);
    // With an empty trigger name only the speed is set.
    if (!animatorTrigger.empty()) a->SetTrigger(animatorTrigger);
}

}  // namespace rr
