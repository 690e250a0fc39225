// The mixer plays each voice from where the game says it is, at its volume and pitch; a
// looping voice wraps, an ended one drops out.
#include "desktop/SoundOutput.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sound/AudioClip.hpp"

namespace rr {
namespace {

constexpr int kRate = 100;

// A clip whose sample i is i / 100: where it plays from shows in the output.
std::shared_ptr<const AudioClip> Ramp(int samples) {
    std::vector<float> data(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) data[size_t(i)] = float(i) / 100.0f;
    return std::make_shared<AudioClip>("ramp", kRate, data);
}

std::vector<float> Mix(std::vector<SoundOutput::Voice>& voices, int frames) {
    std::vector<float> out(size_t(frames) * 2, 0.0f);
    SoundOutput::Mix(voices, out.data(), frames, kRate);
    return out;
}

TEST(SoundOutputTest, AVoicePlaysFromItsPlaceAtItsVolumeOnBothChannels) {
    std::vector<SoundOutput::Voice> voices{{nullptr, 0, Ramp(50), 0.2, 0.5f, 1.0f, false}};
    const auto out = Mix(voices, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[size_t(2 * i)], (20 + i) / 100.0f * 0.5f, 1e-4f);
        EXPECT_FLOAT_EQ(out[size_t(2 * i)], out[size_t(2 * i + 1)]);
    }
    EXPECT_NEAR(voices[0].time, 0.23, 1e-9);
}

TEST(SoundOutputTest, PitchPlaysFaster) {
    std::vector<SoundOutput::Voice> voices{{nullptr, 0, Ramp(50), 0.0, 1.0f, 2.0f, false}};
    const auto out = Mix(voices, 3);
    EXPECT_NEAR(out[4], 0.04f, 1e-4f);  // the third frame plays sample 4
}

TEST(SoundOutputTest, AnEndedVoiceDropsOutAndALoopingOneWraps) {
    std::vector<SoundOutput::Voice> voices{{nullptr, 0, Ramp(10), 0.08, 1.0f, 1.0f, false},
                                           {nullptr, 1, Ramp(10), 0.08, 1.0f, 1.0f, true}};
    const auto out = Mix(voices, 4);
    // Frame 3: the one-shot has ended (0), the loop is back at sample 1.
    EXPECT_NEAR(out[6], 0.01f, 1e-4f);
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_NEAR(voices[0].time, 0.02, 1e-6);
}

TEST(SoundOutputTest, AVolumeChangeGlidesInsteadOfJumping) {
    std::vector<float> flat(2000, 1.0f);
    auto clip = std::make_shared<AudioClip>("flat", 1000, flat);
    std::vector<SoundOutput::Voice> voices{{nullptr, 0, clip, 0.0, 1.0f, 1.0f, true}};
    std::vector<float> out(2, 0.0f);
    SoundOutput::Mix(voices, out.data(), 1, 1000);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // a new voice starts at its volume
    voices[0].volume = 0.0f;  // the game fades it out at once
    std::vector<float> next(200, 0.0f);
    SoundOutput::Mix(voices, next.data(), 100, 1000);
    EXPECT_GT(next[0], 0.8f);   // no step to silence
    EXPECT_LT(next[198], 0.01f);  // but silent within a tenth of a second
}

TEST(SoundOutputTest, LoudVoicesAreClippedNotWrapped) {
    std::vector<float> loud(20, 0.9f);
    auto clip = std::make_shared<AudioClip>("loud", kRate, loud);
    std::vector<SoundOutput::Voice> voices{{nullptr, 0, clip, 0.0, 1.0f, 1.0f, false},
                                           {nullptr, 1, clip, 0.0, 1.0f, 1.0f, false}};
    const auto out = Mix(voices, 2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

}  // namespace
}  // namespace rr
