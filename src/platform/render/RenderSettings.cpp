/*
 * Keeps one set of sky and fog settings per EngineState; Reset overwrites it in place.
 */
#include "platform/render/RenderSettings.hpp"

#include "platform/core/EngineState.hpp"

namespace rr {

RenderSettings& RenderSettings::Current() { return EngineState::Current().Get<RenderSettings>(); }

void RenderSettings::Reset() { Current() = RenderSettings{}; }

}  // namespace rr
