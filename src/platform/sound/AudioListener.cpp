#include "platform/sound/AudioListener.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/EngineState.hpp"

namespace rr {
namespace {

struct Ears {
    float volume = 1.0f;
    bool paused = false;
};

Ears& ears() { return EngineState::Current().Get<Ears>(); }

}  // namespace

// Keeps the master volume and pause flag in the current engine state, so they belong to that run.
float AudioListener::Volume() { return ears().volume; }
// std::clamp would hand a NaN straight back, so NaN becomes silence first.
void AudioListener::SetVolume(float volume) { ears().volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::Paused() { return ears().paused; }
void AudioListener::SetPaused(bool paused) { ears().paused = paused; }

}  // namespace rr
