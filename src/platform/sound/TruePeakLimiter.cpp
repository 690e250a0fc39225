#include "platform/sound/TruePeakLimiter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rr {
namespace {

constexpr int kRingSize = 512;  // above any look-ahead plus the interpolation's reach

int Wrap(int i) { return ((i % kRingSize) + kRingSize) % kRingSize; }

}  // namespace

TruePeakLimiter::TruePeakLimiter(int rate, float ceilingDb, double lookAheadSeconds, double releaseSeconds)
    : ceiling_(std::pow(10.0f, ceilingDb / 20.0f)),
      lookAhead_(std::clamp(int(lookAheadSeconds * rate), 1, kRingSize / 2)),
      release_(float(1.0 - std::exp(-1.0 / (std::max(1e-4, releaseSeconds) * rate)))) {
    // Windowed-sinc interpolators for the points a quarter, a half and three quarters of
    // the way to the next sample (phase 0 is the sample itself).
    for (int p = 0; p < kPhases; ++p) {
        double sum = 0.0;
        for (int k = 0; k < kTaps; ++k) {
            const double x = double(k - (kHalfTaps - 1)) - double(p) / kPhases;
            const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kHalfTaps + 0.5));
            phases_[size_t(p)][size_t(k)] = float(sinc * window);
            sum += sinc * window;
        }
        for (float& tap : phases_[size_t(p)]) tap = float(tap / sum);
    }
    for (auto& ring : input_) ring.assign(kRingSize, 0.0f);
    wanted_.assign(kRingSize, 1.0f);
    held_.assign(size_t(lookAhead_ + 1), 1.0f);
    heldSum_ = double(lookAhead_ + 1);
}

float TruePeakLimiter::Ring(int channel, int back) const { return input_[channel][size_t(Wrap(at_ - 1 - back))]; }

float TruePeakLimiter::PeakAt(int back) const {
    // The estimate between frame (at_ - 1 - back) and the one after it.
    float peak = 0.0f;
    for (int c = 0; c < 2; ++c) {
        peak = std::max(peak, std::abs(Ring(c, back)));
        for (int p = 1; p < kPhases; ++p) {
            float v = 0.0f;
            for (int k = 0; k < kTaps; ++k) v += phases_[size_t(p)][size_t(k)] * Ring(c, back + (kHalfTaps - 1) - k);
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

void TruePeakLimiter::Process(float* stereo, int frames) {
    const int window = lookAhead_ + 1;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < 2; ++c) {
            const float x = stereo[2 * i + c];
            input_[c][size_t(Wrap(at_))] = std::isfinite(x) ? x : 0.0f;
        }
        ++at_;
        // The frame kHalfTaps back now has its neighbours on both sides: its true peak is known.
        const float peak = PeakAt(kHalfTaps);
        const int judged = at_ - 1 - kHalfTaps;
        wanted_[size_t(Wrap(judged))] = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The frame a look-ahead before that one goes out: its gain is at most the least any
        // frame up to the look-ahead after it wants, released slowly and averaged over the
        // look-ahead, so the gain is already down when a peak arrives.
        const int out = judged - lookAhead_;
        float least = 1.0f;
        for (int k = 0; k < window; ++k) least = std::min(least, wanted_[size_t(Wrap(out + k))]);
        released_ = least < released_ ? least : released_ + (least - released_) * release_;
        float& slot = held_[size_t(((at_ % window) + window) % window)];
        heldSum_ += double(released_) - double(slot);
        slot = released_;
        // Recounted now and then, so rounding never builds up over a long run.
        if (at_ % 65536 == 0) {
            heldSum_ = 0.0;
            for (float h : held_) heldSum_ += h;
        }
        const float gain = std::min(1.0f, float(heldSum_ / window));
        for (int c = 0; c < 2; ++c)
            stereo[2 * i + c] = std::clamp(input_[c][size_t(Wrap(out))] * gain, -ceiling_, ceiling_);
        lastGain_ = gain;
    }
}

}  // namespace rr
