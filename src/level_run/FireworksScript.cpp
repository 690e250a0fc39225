#include "level_run/FireworksScript.hpp"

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
    if (SceneObject* fireworks = fireworksObj.Get()) fireworks->SetActive(true);
}

}  // namespace rr
