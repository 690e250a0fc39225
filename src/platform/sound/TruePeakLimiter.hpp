#pragma once

#include <array>
#include <vector>

namespace rr {

// The master's last stage: a look-ahead limiter that keeps the stereo output's true peak
// (the peak between samples too, estimated at four times the rate) under its ceiling. The
// gain starts falling a look-ahead before a peak arrives and recovers slowly after, so loud
// moments are turned down smoothly instead of clipped. Delays the sound by Latency().
class TruePeakLimiter {
public:
    TruePeakLimiter(int rate, float ceilingDb, double lookAheadSeconds = 0.0015, double releaseSeconds = 0.12);

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    int Latency() const { return lookAhead_ + kHalfTaps; }
    // The gain applied to the last frame out (1: untouched).
    float Gain() const { return lastGain_; }

private:
    static constexpr int kPhases = 4;
    static constexpr int kHalfTaps = 4;  // samples either side the interpolation reads
    static constexpr int kTaps = 2 * kHalfTaps;

    float PeakAt(int index) const;  // the true-peak estimate at a ring position
    float Ring(int channel, int back) const;

    float ceiling_;
    int lookAhead_;
    float release_;
    std::array<std::array<float, kTaps>, kPhases> phases_{};
    std::vector<float> input_[2];  // the last frames in, a ring
    std::vector<float> wanted_;    // the gain each of the last frames may have at most, a ring
    std::vector<float> held_;      // the released gains being averaged, a ring
    double heldSum_ = 0.0;
    int at_ = 0;                   // frames taken in so far
    float released_ = 1.0f;
    float lastGain_ = 1.0f;
};

}  // namespace rr
