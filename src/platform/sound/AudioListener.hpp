#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The ears of the game. Its settings are global: the master volume scales every source,
// and while paused no source advances (they keep their positions).
class AudioListener : public Component {
public:
    static float Volume() { return volume_; }
    static void SetVolume(float volume);  // clamped to 0..1
    static bool Paused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }

private:
    static inline float volume_ = 1.0f;
    static inline bool paused_ = false;
};

}  // namespace rr
