#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "platform/sound/MixScene.hpp"

namespace rr {

// Reads what is sounding in the world for the mixer, once a frame: every live audio source
// (its clip, place, volume, pitch, one-shots), where it is and how fast it moves, and the
// ears on the active camera. Music, the menus' clicks, sources on a camera or a UI object
// and the game's long-lived services (kept across scene loads) are not placed in space.
class SoundGather {
public:
    MixScene Gather(MixSnapshot snapshot, bool classic = false);

private:
    glm::vec3 Velocity(const void* key, glm::vec3 position, float dt);
    void ForgetReplacedSongs();

    std::map<const void*, glm::vec3> lastPositions_;
    std::map<const void*, glm::vec3> velocities_;
    // What each music source last played: a track it gives up for another is let go at once
    // (the mixer keeps what it needs to fade it out), so two songs are not held together.
    std::map<const void*, std::weak_ptr<const AudioClip>> songs_;
};

}  // namespace rr
