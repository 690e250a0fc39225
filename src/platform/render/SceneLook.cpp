/*
 * Copies the component's look over the current RenderSettings on creation.
 */
#include "platform/render/SceneLook.hpp"

namespace rr {

void SceneLook::OnCreated() { RenderSettings::Current() = look; }

}  // namespace rr
