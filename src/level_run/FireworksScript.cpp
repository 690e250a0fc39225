/*
 * Switches the fireworks object on and plays its clip. Without the object neither happens; without
 * a sound manager the fireworks still show, silently.
 */
#include "level_run/FireworksScript.hpp"

#include "audio/SoundManager.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/SceneObject.hpp"

namespace rr {

void FireworksScript::OnCreated() {
    instance = this;
    Operations::Bind("FireworksScript.ActiveFireWorks", this, &FireworksScript::ActiveFireWorks);
}

void FireworksScript::OnDestroyed() {
    if (instance == this) instance = nullptr;
}

void FireworksScript::ActiveFireWorks() {
    SceneObject* fireworks = fireworksObj.Get();
    if (!fireworks) return;
    fireworks->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance) sound->PlayMore(kFireworksClip);
}

}  // namespace rr
