/*
 * Fires the animator's trigger once the loading screen has gone, and on later enables when
 * playOnEnable is set.
 */
#include "menus/AnimatedObject.hpp"

#include "loading/LoadingManager.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/core/EngineState.hpp"

namespace rr {
namespace {

bool LoadingScreenShown() { return LoadingManager::Instance && LoadingManager::Instance->LoadingDetail; }

struct FirstEntrance {
    bool value = true;
};

}  // namespace

bool& AnimatedObject::FirstTime() { return EngineState::Current().Get<FirstEntrance>().value; }

void AnimatedObject::OnStart() {
    StartRoutine(PlayWhenLoaded());
    FirstTime() = false;
}

// The flag is shared by these objects: enables before the first OnStart among them play nothing.
void AnimatedObject::OnEnabled() {
    if (playOnEnable && !FirstTime()) PlayAnimation();
}

Routine AnimatedObject::PlayWhenLoaded() {
    // Without a loading manager the condition already holds.
    co_await WaitUntil([] { return !LoadingScreenShown(); });
    PlayAnimation();
}

void AnimatedObject::PlayAnimation() {
    if (Animator* a = animator.Get()) a->SetTrigger(trigger);
}

}  // namespace rr
