#include "level_run/CutScene.hpp"

#include "level_run/Gameplay.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/render/Camera.hpp"

namespace rr {
namespace {

void Fade() {
    if (Gameplay* run = Gameplay::Instance) run->ShowFadeEffect();
}

}  // namespace

void CutScene::OnStart() {
    if (!cam) cam = Camera::Main();
}

void CutScene::OnTriggerEntered(SceneObject& other) {
    if (other.CompareTag("Player")) StartRoutine(PlayCutScene());
}

Routine CutScene::PlayCutScene() {
    Fade();
    if (SceneObject* shot = CutSceneCamera.Get()) shot->SetActive(true);
    Time::SetTimeScale(kSlowTimeScale);
    co_await WaitRealtime(kFadeSeconds);
    if (Camera* main = cam.Get()) main->SetEnabled(false);
    co_await WaitRealtime(kShotSeconds);
    Fade();
    co_await WaitRealtime(kFadeSeconds);
    // The shot runs on real time, so it can end behind the pause panel; the game stays
    // paused then, and resuming brings it back to full speed.
    if (Time::TimeScale() != 0.0f) Time::SetTimeScale(1.0f);
    if (Camera* main = cam.Get()) main->SetEnabled(true);
    if (SceneObject* shot = CutSceneCamera.Get()) shot->SetActive(false);
}

}  // namespace rr
