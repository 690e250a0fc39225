#include "platform/render/Light.hpp"

#include <algorithm>

namespace rr {
namespace {
std::vector<Light*>& live() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

void Light::OnCreated() { live().push_back(this); }

void Light::OnDestroyed() { std::erase(live(), this); }

const std::vector<Light*>& Light::LiveLights() { return live(); }

}  // namespace rr
