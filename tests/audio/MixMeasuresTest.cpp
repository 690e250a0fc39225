// The click count the render test relies on: a jump in a steady sound or a cut is a click,
// over silence or over loud music; a buzzy wave's own edges and the onset of a new sound (a
// crash, a clap over music) are not.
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

    Render start = Sine(1.0);  // a tone starting at its crest out of silence
    std::fill(start.samples.begin(), start.samples.begin() + 2 * 24060, 0.0f);
    EXPECT_EQ(mixtest::Clicks(start, 0.0, 1.0), 1u);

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

// Loud music: a chord of band-limited saws (harmonics to 5 kHz) at about -12 dBFS RMS.
Render Music(double seconds, double shift = 0.0) {
    Render r{48000, {}};
    const double notes[] = {110.0, 138.6, 164.8, 220.0};
    for (size_t i = 0; i < size_t(seconds * 48000); ++i) {
        const double t = double(i) / 48000 + shift;
        double s = 0.0;
        for (double f : notes)
            for (int k = 1; k * f < 5000.0; ++k) s += std::sin(2.0 * std::numbers::pi * k * f * t) / k;
        r.samples.insert(r.samples.end(), {0.09f * float(s), 0.09f * float(s)});
    }
    return r;
}

void Add(Render& to, const Render& what, size_t fromFrame) {
    for (size_t i = 0; i < what.samples.size() && 2 * fromFrame + i < to.samples.size(); ++i)
        to.samples[2 * fromFrame + i] += what.samples[i];
}

// A hand clap: a millisecond of sharp broadband crack, then the palms' rattle dying over 10 ms.
Render Clap() {
    Render r{48000, {}};
    std::mt19937 random(11);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (size_t i = 0; i < 960; ++i) {
        const double t = double(i) / 48000;
        const float s = noise(random) * float(0.45 * std::exp(-t / 0.0003) + 0.06 * std::exp(-t / 0.008));
        r.samples.insert(r.samples.end(), {s, s});
    }
    return r;
}

TEST(MixMeasuresTest, AClapOverLoudMusicIsNoClickButACutOrASeamJumpThereIs) {
    const Render music = Music(1.0);
    EXPECT_EQ(mixtest::Clicks(music, 0.0, 1.0), 0u);

    Render clapped = music;
    for (size_t at : {12000u, 24000u, 36000u}) Add(clapped, Clap(), at);
    EXPECT_EQ(mixtest::Clicks(clapped, 0.0, 1.0), 0u);

    // A tone over the music stopped at its crest, not faded.
    Render cut = music;
    Render tone = Sine(1.0);
    tone.samples.resize(2 * 24060);
    Add(cut, tone, 0);
    EXPECT_EQ(mixtest::Clicks(cut, 0.0, 1.0), 1u);

    // A loop played back from the wrong place: the music jumps on by a third of a cycle.
    Render seam = music;
    const Render later = Music(1.0, 1.0 / 330.0);
    std::copy(later.samples.begin() + 2 * 24000, later.samples.end(), seam.samples.begin() + 2 * 24000);
    EXPECT_EQ(mixtest::Clicks(seam, 0.0, 1.0), 1u);

    // And the same faults under the claps are still found.
    Add(cut, Clap(), 12000);
    EXPECT_EQ(mixtest::Clicks(cut, 0.0, 1.0), 1u);
}

TEST(MixMeasuresTest, TheSameSoundOnBothSidesHasNoSide) {
    Render r = Sine(0.5);
    EXPECT_TRUE(std::isinf(mixtest::SideToMidDb(r, 0.0, 0.5)));
    for (size_t i = 0; i < r.samples.size(); i += 2) r.samples[i] *= 0.5f;
    EXPECT_NEAR(mixtest::SideToMidDb(r, 0.0, 0.5), 20.0 * std::log10(0.5 / 1.5), 0.01);
}

}  // namespace
}  // namespace rr
