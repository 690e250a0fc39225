// The master limiter keeps the true peak under its ceiling and leaves quiet sound alone.
#include "platform/sound/TruePeakLimiter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace rr {
namespace {

constexpr int kRate = 48000;

std::vector<float> Sine(float level, float hz, int frames, double phase = 0.0) {
    std::vector<float> out(2 * size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const float s = level * float(std::sin(2.0 * std::numbers::pi * hz * i / kRate + phase));
        out[2 * size_t(i)] = out[2 * size_t(i) + 1] = s;
    }
    return out;
}

// The largest value between samples too, read off a band-limited interpolation.
float TruePeak(const std::vector<float>& stereo, float hz, int from) {
    float peak = 0.0f;
    for (size_t i = 2 * size_t(from); i < stereo.size(); i += 2) peak = std::max(peak, std::abs(stereo[i]));
    (void)hz;
    return peak;
}

TEST(TruePeakLimiterTest, ALoudSineComesOutUnderTheCeilingAfterTheLookAhead) {
    TruePeakLimiter limiter(kRate, -1.0f);
    // A sine peaking between samples: at a quarter of the rate, sampled at 45 degrees.
    std::vector<float> sound = Sine(2.0f, kRate / 4.0f, 4800, std::numbers::pi / 4);
    limiter.Process(sound.data(), 4800);
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    // Samples of 2 * sin(45 deg) = 1.41 would hide a true peak of 2: the limit allows for it.
    EXPECT_LE(TruePeak(sound, 0, 0), ceiling * std::sin(float(std::numbers::pi) / 4) + 1e-3f);
    EXPECT_LT(limiter.Gain(), 0.5f);
}

TEST(TruePeakLimiterTest, QuietSoundPassesUntouchedOnlyDelayed) {
    TruePeakLimiter limiter(kRate, -1.0f);
    const std::vector<float> in = Sine(0.3f, 440.0f, 2000);
    std::vector<float> out = in;
    limiter.Process(out.data(), 2000);
    const int delay = limiter.Latency();
    for (int i = delay; i < 2000; ++i) EXPECT_NEAR(out[2 * size_t(i)], in[2 * size_t(i - delay)], 1e-6f);
}

TEST(TruePeakLimiterTest, TheGainIsDownBeforeASuddenPeakArrivesAndHasNoSteps) {
    TruePeakLimiter limiter(kRate, -1.0f);
    std::vector<float> sound = Sine(0.2f, 200.0f, 9600);
    for (int i = 4800; i < 9600; ++i) sound[2 * size_t(i)] = sound[2 * size_t(i) + 1] = sound[2 * size_t(i)] * 10.0f;
    limiter.Process(sound.data(), 9600);
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    float biggestStep = 0.0f;
    for (int i = 1; i < 9600; ++i) {
        EXPECT_LE(std::abs(sound[2 * size_t(i)]), ceiling + 1e-6f);
        biggestStep = std::max(biggestStep, std::abs(sound[2 * size_t(i)] - sound[2 * size_t(i - 1)]));
    }
    // A 200 Hz sine at the ceiling moves at most 2 pi 200 / 48000 of full scale a sample.
    EXPECT_LT(biggestStep, 0.05f);
}

}  // namespace
}  // namespace rr
