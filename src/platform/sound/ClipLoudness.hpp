#pragma once

#include <map>
#include <memory>
#include <mutex>

namespace rr {

class AudioClip;

// How loud a clip is on its own (integrated EBU R 128 loudness of the clip played once),
// and the gain that brings it to the mix's reference, so the buses' levels hold whatever the
// clips were made at. Each clip is measured once, the first time it is asked for.
class ClipLoudness {
public:
    // Every clip is brought to this loudness before its source's volume and its bus apply.
    static constexpr float kReferenceLufs = -20.0f;
    // A clip is raised or lowered by at most this much (a near-silent clip stays quiet).
    static constexpr float kMaxCorrectionDb = 15.0f;
    // Long clips are measured on this many seconds spread over them, not the whole.
    static constexpr double kMeasuredSeconds = 24.0;

    // The clip's loudness in LUFS; -inf for silence.
    static double Measure(const AudioClip& clip);
    // The gain to the reference for a clip of this loudness.
    static float GainFor(double lufs);

    // The clip's gain, measured now if this is its first time.
    float Gain(const std::shared_ptr<const AudioClip>& clip);

private:
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        float gain;
    };
    std::mutex mutex_;
    std::map<const AudioClip*, Entry> gains_;
};

}  // namespace rr
