// Samples kept as 16-bit with a scale per block: quiet passages keep their detail, values
// come back clamped, and reading a stretch anywhere gives what was stored.
#include "platform/sound/ClipPcm.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace rr {
namespace {

std::vector<float> Sine(size_t count, float level) {
    std::vector<float> s(count);
    for (size_t i = 0; i < count; ++i) s[i] = level * float(std::sin(2.0 * std::numbers::pi * 0.01 * double(i)));
    return s;
}

TEST(ClipPcmTest, AQuietBlockAfterALoudOneKeepsItsDetail) {
    std::vector<float> samples = Sine(ClipPcm::kBlock, 0.9f);
    const std::vector<float> quiet = Sine(ClipPcm::kBlock, 1e-4f);  // 80 dB down
    samples.insert(samples.end(), quiet.begin(), quiet.end());
    const ClipPcm pcm(samples);
    float worst = 0.0f;
    for (size_t i = ClipPcm::kBlock; i < samples.size(); ++i) worst = std::max(worst, std::abs(pcm.At(i) - samples[i]));
    EXPECT_LT(worst, 1e-4f / 30000.0f) << "a single scale for the whole clip would leave 1e-4 / 3";
}

TEST(ClipPcmTest, ReadingAnyStretchGivesTheSamplesClampedAndScaled) {
    std::vector<float> samples = Sine(3 * ClipPcm::kBlock + 100, 0.5f);
    samples[10] = 1.7f;
    ClipPcm pcm(samples);
    EXPECT_FLOAT_EQ(pcm.At(10), 1.0f);
    EXPECT_NEAR(pcm.Peak(), 1.7f, 1e-4f);
    pcm.Scale(0.5f);
    EXPECT_NEAR(pcm.At(10), 0.85f, 1e-4f);
    std::vector<float> out(1500);
    pcm.Read(900, out.size(), out.data());  // across two block edges
    for (size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.5f * samples[900 + i], 2e-5f) << i;
    EXPECT_EQ(pcm.Floats().size(), samples.size());
}

}  // namespace
}  // namespace rr
