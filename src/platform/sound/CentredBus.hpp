#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/ClipPcm.hpp"
#include "platform/sound/VoicePool.hpp"

namespace rr {

class AudioClip;

// A bus whose voices are all heard in the middle of the head (music, the menus' sounds),
// mixed here straight from each clip's 16-bit samples: no OpenAL device, and no copy of a
// song beside the one its clip keeps. Each voice plays at the pool's place and pitch, its
// level moving smoothly across every block, at the level OpenAL gives a centred source.
// A voice fading out keeps only the stretch it still has to play, so the song it came from
// can go while it fades.
class CentredBus {
public:
    // The level of each ear for a centred voice at gain 1.
    void SetPan(float pan) { pan_ = pan; }
    // Starts the voice where the pool has it (true), or brings a playing one in line with it.
    bool Follow(const VoicePool::Voice& voice, float gain);
    // Stops the voice; the clip it played, if it had one.
    std::shared_ptr<const AudioClip> End(std::uint64_t voice);
    bool Plays(const std::shared_ptr<const AudioClip>& clip) const;
    // Adds `frames` interleaved stereo frames at `rate` to `out`.
    void Render(float* out, int frames, int rate);
    size_t Count() const { return heads_.size(); }

private:
    struct Head {
        std::uint64_t voice = 0;
        std::shared_ptr<const AudioClip> clip;
        std::shared_ptr<const ClipPcm> pcm;
        double at = 0.0;  // in the clip's samples
        float gain = 0.0f, target = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool holding = false;
        bool tail = false;  // playing a copy of its last stretch
    };
    float Sample(const Head& head, double at) const;
    static void KeepTail(Head& head);

    std::vector<Head> heads_;
    float pan_ = 1.0f;
};

}  // namespace rr
