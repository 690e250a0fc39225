/*
 * Keeps created lights in a list in the current engine state; the lifetime hooks add and remove
 * them, whether or not they are enabled.
 */
#include "platform/render/Light.hpp"

#include <algorithm>

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {
struct LiveLights {
    std::vector<Light*> lights;
};

std::vector<Light*>& live() { return EngineState::Current().Get<LiveLights>().lights; }
}  // namespace

void Light::OnCreated() { live().push_back(this); }

void Light::OnDestroyed() { std::erase(live(), this); }

const std::vector<Light*>& Light::LiveLights() { return live(); }

}  // namespace rr
