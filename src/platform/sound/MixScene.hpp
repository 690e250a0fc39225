#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/sound/AudioSource.hpp"

namespace rr {

class AudioClip;

// What the game is doing, as far as the mix cares: each has its own balance of the buses.
enum class MixSnapshot { Menu, Loading, Countdown, Driving, Paused, Result };

// One clip that should be sounding now, as the game sees it.
struct VoiceRequest {
    const void* key = nullptr;   // the source
    std::uint64_t serial = 0;    // 0: the source's clip; a one-shot: 1 + the frame it started in
    std::shared_ptr<const AudioClip> clip;
    double time = 0.0;           // seconds into the clip
    float volume = 0.0f;         // the source's volume, the listener's included
    float gain = 1.0f;           // the clip's own correction to the mix's reference loudness
    float pitch = 1.0f;
    bool loop = false;
    SoundCategory bus = SoundCategory::Effect;
    bool positional = false;     // false: heard in the middle of the head, at any distance
    glm::vec3 position{0.0f};    // metres, world
    glm::vec3 velocity{0.0f};    // metres a second, world
};

// Where the ears are: the active camera.
struct ListenerPose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, -1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 velocity{0.0f};
};

// Everything the mixer needs from one game frame.
struct MixScene {
    std::vector<VoiceRequest> voices;
    ListenerPose listener;
    MixSnapshot snapshot = MixSnapshot::Menu;
    bool classic = false;  // the classic edition: its screens and songs have their own balance
    bool paused = false;  // the listener is paused: every voice holds, faded out
};

}  // namespace rr
