#include "platform/render/RenderSettings.hpp"

namespace rr {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings{}; }

}  // namespace rr
