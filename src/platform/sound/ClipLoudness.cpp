/*
 * Works out a playback gain per clip: Measure feeds stretches of the samples to libebur128 meters
 * and returns a loudness, GainFor turns that into a bounded factor, and Gain remembers the result.
 * The memory is a map keyed by the clip's address and guarded by a mutex, with weak pointers so
 * that it keeps no clip alive. Silence comes out as -inf, which GainFor maps to a gain of 1.
 */
#include "platform/sound/ClipLoudness.hpp"

#include <algorithm>
#include <cmath>
#include <ebur128.h>
#include <limits>
#include <vector>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

constexpr double kWindowSeconds = 4.0;
constexpr double kShortestSeconds = 0.4;  // one loudness block

// Owns one libebur128 state; copying is off because two owners would destroy the same state twice.
struct Meter {
    ebur128_state* state;
    explicit Meter(int rate) : state(ebur128_init(1, unsigned(rate), EBUR128_MODE_I)) {}
    ~Meter() { ebur128_destroy(&state); }
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;
};

}  // namespace

double ClipLoudness::Measure(const AudioClip& clip) {
    const auto pcm = clip.Pcm();
    const size_t total = pcm->Size();
    const int rate = clip.SampleRate();
    constexpr double silence = -std::numeric_limits<double>::infinity();
    if (total == 0 || rate <= 0) return silence;
    const size_t window = size_t(kWindowSeconds * rate);
    const size_t budget = size_t(kMeasuredSeconds * rate);
    // A long clip is heard in windows spread evenly over it: sections that differ all count.
    std::vector<std::pair<size_t, size_t>> spans;
    if (total <= budget) {
        spans.emplace_back(0, total);
    } else {
        const size_t count = budget / window;
        // The last window ends at or just before the clip's end: 60 s gives 6 windows starting
        // 11.2 s apart, at 0 up to 56 s.
        const size_t stride = (total - window) / (count - 1);
        for (size_t i = 0; i < count; ++i) spans.emplace_back(i * stride, window);
    }
    std::vector<float> samples;
    std::vector<std::unique_ptr<Meter>> meters;
    std::vector<ebur128_state*> states;
    const std::vector<float> padding(size_t(kShortestSeconds * rate), 0.0f);
    for (const auto& [start, length] : spans) {
        // A meter for each window keeps loudness blocks from spanning the jump between two
        // windows.
        auto meter = std::make_unique<Meter>(rate);
        if (!meter->state) return silence;
        samples.resize(length);
        pcm->Read(start, length, samples.data());
        ebur128_add_frames_float(meter->state, samples.data(), length);
        // A clip shorter than one block is measured as if followed by silence.
        if (double(length) < kShortestSeconds * rate)
            ebur128_add_frames_float(meter->state, padding.data(), padding.size() - length);
        states.push_back(meter->state);
        // The meters must outlive the loop, since `states` only borrows their pointers for the
        // combined result.
        meters.push_back(std::move(meter));
    }
    double lufs = silence;
    if (ebur128_loudness_global_multiple(states.data(), states.size(), &lufs) != EBUR128_SUCCESS) return silence;
    return std::isfinite(lufs) ? lufs : silence;
}

float ClipLoudness::GainFor(double lufs) {
    if (!std::isfinite(lufs)) return 1.0f;
    // At -30 LUFS the correction is 10 dB, a factor of about 3.16; at -50 the wanted 30 dB is cut
    // to 15, about 5.62.
    const double db = std::clamp(double(kReferenceLufs) - lufs, -double(kMaxCorrectionDb), double(kMaxCorrectionDb));
    return float(std::pow(10.0, db / 20.0));
}

float ClipLoudness::Gain(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return 1.0f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = gains_.find(clip.get());
        // A clip at the address of a freed one is a new clip.
        if (found != gains_.end() && found->second.clip.lock() == clip) return found->second.gain;
    }
    // Measured without the lock, so a long clip does not hold up other callers; two threads may
    // both measure a new clip and store the same gain.
    const float gain = GainFor(Measure(*clip));
    std::lock_guard<std::mutex> lock(mutex_);
    // Dropping freed clips here keeps the map from growing as clips come and go.
    std::erase_if(gains_, [](const auto& entry) { return entry.second.clip.expired(); });
    gains_[clip.get()] = Entry{clip, gain};
    return gain;
}

}  // namespace rr
