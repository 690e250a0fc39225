#pragma once

#include "platform/core/Component.hpp"

namespace rr {

// The ears of the game. Its settings are the run's (kept in the engine state): the master volume scales every source,
// and while paused no source advances (they keep their positions).
class AudioListener : public Component {
public:
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0..1
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace rr
