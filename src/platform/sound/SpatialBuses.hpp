#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/CentredBus.hpp"
#include "platform/sound/MixScene.hpp"
#include "platform/sound/VoicePool.hpp"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace rr {

// The voices placed in space through OpenAL Soft: one loopback device for each bus that
// places sounds (car, effects), so each comes out as its own stereo signal for the mixer to
// balance, duck and limit; the buses heard in the middle of the head (music, menus) are
// mixed by CentredBus, at the level OpenAL would give them. A positional voice sits at its object's place, fading with distance and
// shifting with its and the listener's speed; the others play in the middle of the head.
// Loopback devices need no sound card: the mixer asks for every sample itself.
//
// Clips go to OpenAL whole, once per bus, and stay there while their clip lives; songs, on
// the music bus, are read from their clip's own 16-bit samples and never copied. A long clip
// not heard for kForgetSeconds of sound lets its samples go (AudioClip::Forget) until it is
// wanted again.
class SpatialBuses {
public:
    static constexpr int kBusCount = 4;
    // Full level within this distance of the listener, then falling off as 1 / distance.
    static constexpr float kReferenceMetres = 6.0f;
    static constexpr float kFarthestMetres = 300.0f;
    // Clips longer than this are let go when not heard for a while.
    static constexpr double kLongSeconds = 8.0;
    static constexpr double kForgetSeconds = 15.0;

    SpatialBuses() = default;
    ~SpatialBuses();
    SpatialBuses(const SpatialBuses&) = delete;
    SpatialBuses& operator=(const SpatialBuses&) = delete;

    // False, with `note` saying why, when OpenAL Soft offers no loopback rendering.
    bool Open(int rate, bool hrtf, std::string& note);
    bool IsOpen() const { return open_; }
    // Whether positional voices go through head-related filters (asked for and granted).
    bool HrtfOn() const { return hrtfOn_; }
    // Turns the filters on or off while playing (the positional buses' devices are reset;
    // their sources carry on). False, with `note`, when this OpenAL Soft cannot.
    bool SetHrtf(bool on, std::string& note);

    // Brings OpenAL's sources in line with the pool's voices and the listener.
    void Apply(const VoicePool& pool, const std::vector<VoicePool::Voice>& gone, const ListenerPose& listener);
    // Renders `frames` interleaved stereo frames of each bus into `out[bus]`.
    void Render(int frames, const std::array<float*, kBusCount>& out);
    // OpenAL sources in use (playing voices and tails ringing out).
    size_t SourceCount() const {
        size_t centred = 0;
        for (const CentredBus& c : centred_) centred += c.Count();
        return playing_.size() + draining_.size() + centred;
    }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned name = 0;
        int users = 0;
    };
    struct Bus {
        ALCdevice_struct* device = nullptr;
        ALCcontext_struct* context = nullptr;
        std::map<const AudioClip*, Buffer> buffers;
    };
    struct Source {
        std::uint64_t voice = 0;
        int bus = 0;
        unsigned name = 0;
        const AudioClip* clip = nullptr;
        // Held while the source plays it, so no new clip can take its address meanwhile.
        std::shared_ptr<const AudioClip> keep;
    };
    struct HeardClip {
        std::weak_ptr<const AudioClip> clip;
        double at = 0.0;  // seconds of sound rendered when it was last heard
    };

    void Select(int bus);
    unsigned BufferFor(int bus, const std::shared_ptr<const AudioClip>& clip);
    // A clip starts (or stops) being heard.
    void Heard(const std::shared_ptr<const AudioClip>& clip, bool stopped);
    void ForgetUnheard();
    void Release(const Source& source);
    void Place(const Source& source, const VoicePool::Voice& voice, bool starting);
    void SetListener(const ListenerPose& listener);

    std::array<Bus, kBusCount> buses_{};
    std::vector<Source> playing_;
    std::vector<Source> draining_;  // played out, ringing their last samples
    std::array<CentredBus, kBusCount> centred_{};  // used for the buses not placed in space
    std::vector<HeardClip> heard_;  // long clips that stopped playing
    double clock_ = 0.0;            // seconds rendered
    int rate_ = 48000;
    int selected_ = -1;
    int resampler_ = -1;
    bool open_ = false;
    bool hrtfOn_ = false;
};

}  // namespace rr
