// Each clip is measured once and brought to the mix's reference loudness, within limits.
#include "platform/sound/ClipLoudness.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

std::shared_ptr<const AudioClip> Tone(float level, double seconds, int rate = 22050) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = level * float(std::sin(2.0 * std::numbers::pi * 1000.0 * double(i) / rate));
    return std::make_shared<AudioClip>("tone", rate, s);
}

TEST(ClipLoudnessTest, AClipTwiceAsLoudMeasuresSixDecibelsMore) {
    const double a = ClipLoudness::Measure(*Tone(0.1f, 2.0)), b = ClipLoudness::Measure(*Tone(0.2f, 2.0));
    EXPECT_NEAR(b - a, 6.02, 0.1);
    // A 1 kHz sine of amplitude 0.1 in one channel reads about -23 LUFS.
    EXPECT_NEAR(a, -23.0, 0.5);
}

TEST(ClipLoudnessTest, LongAndShortAndSilentClipsAllGetAGain) {
    struct Case {
        std::shared_ptr<const AudioClip> clip;
        float low, high;
    } cases[] = {
        {Tone(0.1f, 60.0), 0.8f, 1.6f},  // measured on windows spread over it
        {Tone(0.1f, 0.1), 1.0f, 6.0f},   // shorter than one block: counted with silence after it
        {std::make_shared<AudioClip>("silence", 22050, std::vector<float>(22050, 0.0f)), 1.0f, 1.0f},
        {Tone(1.0f, 2.0), 0.1f, 0.2f},
    };
    ClipLoudness loudness;
    for (const Case& c : cases) {
        const float gain = loudness.Gain(c.clip);
        EXPECT_GE(gain, c.low) << c.clip->Length();
        EXPECT_LE(gain, c.high) << c.clip->Length();
        EXPECT_EQ(loudness.Gain(c.clip), gain);
    }
    EXPECT_FLOAT_EQ(ClipLoudness::GainFor(-100.0), std::pow(10.0f, ClipLoudness::kMaxCorrectionDb / 20.0f));
}

}  // namespace
}  // namespace rr
