#include "platform/sound/AudioListener.hpp"

#include <algorithm>
#include <cmath>

namespace rr {

void AudioListener::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

}  // namespace rr
