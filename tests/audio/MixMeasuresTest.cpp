// The click count the render test relies on: a jump in a steady sound or a cut is a click;
// a buzzy wave's own edges and the onset of a new sound are not.
#include "audio/MixMeasures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace rr {
namespace {

using mixtest::Render;

Render Sine(double seconds, float level = 0.3f) {
    Render r{48000, {}};
    for (size_t i = 0; i < size_t(seconds * 48000); ++i) {
        const float s = level * float(std::sin(2.0 * std::numbers::pi * 200.0 * double(i) / 48000));
        r.samples.insert(r.samples.end(), {s, s});
    }
    return r;
}

TEST(MixMeasuresTest, JumpsAndCutsAreClicksWaveEdgesAndOnsetsAreNot) {
    Render jump = Sine(1.0);
    for (size_t i = 2 * 24060; i < jump.samples.size(); ++i) jump.samples[i] = -jump.samples[i];  // half a turn at a crest
    EXPECT_EQ(mixtest::Clicks(jump, 0.0, 1.0), 1u);

    Render cut = Sine(1.0);
    std::fill(cut.samples.begin() + 2 * 24010, cut.samples.end(), 0.0f);
    EXPECT_EQ(mixtest::Clicks(cut, 0.0, 1.0), 1u);

    Render saw{48000, {}};  // a naive sawtooth at 90 Hz: a step every period
    for (size_t i = 0; i < 48000; ++i) {
        const float s = 0.4f * float(std::fmod(double(i) * 90.0 / 48000, 1.0) * 2.0 - 1.0);
        saw.samples.insert(saw.samples.end(), {s, s});
    }
    EXPECT_EQ(mixtest::Clicks(saw, 0.0, 1.0), 0u);

    Render burst = Sine(1.0, 0.05f);  // a crash of noise starting at once over a quiet tone
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.7f, 0.7f);
    for (size_t i = 2 * 24000; i < burst.samples.size(); ++i) burst.samples[i] += noise(random);
    EXPECT_EQ(mixtest::Clicks(burst, 0.0, 1.0), 0u);
}

TEST(MixMeasuresTest, TheSameSoundOnBothSidesHasNoSide) {
    Render r = Sine(0.5);
    EXPECT_TRUE(std::isinf(mixtest::SideToMidDb(r, 0.0, 0.5)));
    for (size_t i = 0; i < r.samples.size(); i += 2) r.samples[i] *= 0.5f;
    EXPECT_NEAR(mixtest::SideToMidDb(r, 0.0, 0.5), 20.0 * std::log10(0.5 / 1.5), 0.01);
}

}  // namespace
}  // namespace rr
