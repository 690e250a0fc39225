#include "platform/render/SceneLook.hpp"

#include "platform/render/RenderSettings.hpp"

namespace rr {

void SceneLook::OnCreated() {
    RenderSettings& look = RenderSettings::Current();
    look.skyTop = skyTop;
    look.skyHorizon = skyHorizon;
    look.ambient = ambient;
    look.fogColor = fogColor;
    look.fogStart = fogStart;
    look.fogEnd = fogEnd;
}

}  // namespace rr
