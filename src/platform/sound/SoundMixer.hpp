#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/ClipLoudness.hpp"
#include "platform/sound/MixScene.hpp"
#include "platform/sound/SpatialBuses.hpp"
#include "platform/sound/TruePeakLimiter.hpp"
#include "platform/sound/VoicePool.hpp"

namespace rr {

// The game's mix: every voice on its bus (music, car, effects, menus), each clip brought to
// one reference loudness, each bus at its level for what the game is doing (the snapshot,
// changed over half a second), music and engine ducked under loud effects (crashes, the
// countdown, the fanfare), and the sum through a true-peak limiter under -1 dBTP.
//
// The game thread hands over a MixScene each frame (Submit); Render makes the stereo output,
// on the sound device's thread or, for a render to a file, on the game's.
class SoundMixer {
public:
    static constexpr int kRate = 48000;
    static constexpr float kCeilingDb = -1.3f;  // a little under -1 dBTP, for the estimate's error
    // Voices are moved on and re-placed this often (frames).
    static constexpr int kBlockFrames = 64;

    // A bus's level in each snapshot, in dB, and how far loud effects push it down.
    struct BusLevels {
        std::array<float, SpatialBuses::kBusCount> db{};
    };
    static BusLevels Levels(MixSnapshot snapshot, bool classic = false);
    static constexpr float kMaxDuckDb = 9.0f;

    // False (with `note`) when OpenAL Soft cannot mix: Render then gives silence.
    bool Open(bool hrtf, std::string& note);
    bool IsOpen() const { return buses_.IsOpen(); }
    bool HrtfOn() const { return hrtfOn_; }
    // Game thread: head-related filters on or off from the next block mixed, without a gap.
    void SetHrtf(bool on) { hrtfWanted_ = on ? 1 : 0; }

    // Game thread: what should sound now. New clips are measured here, once each.
    void Submit(MixScene scene);
    // `frames` interleaved stereo frames of the mix.
    void Render(float* out, int frames);

    // How far loud effects duck music and the car now, in dB (0 or less).
    float DuckDb() const { return duckDb_; }
    const VoicePool& Pool() const { return pool_; }

private:
    void RenderBlock(float* out, int frames);
    void TakeScene();
    void FollowHrtf();

    ClipLoudness loudness_;
    VoicePool pool_;
    SpatialBuses buses_;
    TruePeakLimiter limiter_{kRate, kCeilingDb};

    std::mutex mutex_;
    MixScene wanted_;
    bool fresh_ = false;
    std::atomic<int> hrtfWanted_{-1};  // -1: as opened
    std::atomic<bool> hrtfOn_{false};

    MixScene scene_;
    std::array<std::vector<float>, SpatialBuses::kBusCount> busOut_;
    std::array<float, SpatialBuses::kBusCount> busGain_{};  // linear, gliding to the snapshot's
    bool started_ = false;
    float keyPower_ = 0.0f;  // the effects bus's smoothed power
    float duckDb_ = 0.0f;
};

}  // namespace rr
