/*
 * Counts renderings to show that a clip puts off its samples until they are wanted, shares them
 * with clips of an equal recipe and can have them made in the background. The count and the
 * rendered samples are process-wide, so each test uses its own frequency and compares the count
 * with its value at the start.
 */
#include "platform/sound/ClipBank.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/sound/AudioClip.hpp"
#include "platform/sound/ClipRecipe.hpp"

using namespace rr;

namespace {

// A recipe no other test uses, so the process-wide bank has not rendered it yet.
ClipRecipe FreshRecipe(float frequency) {
    ClipRecipe r;
    r.name = "Fresh";
    r.length = 0.25f;
    ClipLayer tone;
    tone.wave = Waveform::Saw;
    // The frequency is all that sets one test's recipe apart. A new test needs a value not used
    // here, or its samples may already be there and the count would not rise.
    tone.frequency = frequency;
    r.layers.push_back(tone);
    return r;
}

TEST(ClipBankTest, AClipKnowsItsNameAndLengthButRendersOnlyWhenItsSamplesAreWanted) {
    const size_t before = ClipBank::RenderCount();
    const auto clip = AudioClip::FromRecipe(FreshRecipe(311.0f));
    EXPECT_EQ(clip->Name(), "Fresh");
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
    EXPECT_EQ(clip->SampleCount(), size_t(0.25f * AudioClip::kDefaultSampleRate));
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(ClipBank::RenderCount(), before);

    // Asking for the samples renders them before the call returns, so the clip is ready straight
    // after.
    EXPECT_EQ(clip->Samples().size(), clip->SampleCount());
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(ClipBank::RenderCount(), before + 1);
}

TEST(ClipBankTest, ClipsOfOneRecipeShareOneRenderingEvenFromManyThreads) {
    const ClipRecipe recipe = FreshRecipe(313.0f);
    ClipRecipe renamed = recipe;
    renamed.name = "Other";
    const size_t before = ClipBank::RenderCount();
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Clips 1, 3 and 5 get the other name. They must still share the rendering, so the name cannot
    // be part of what tells recipes apart.
    for (int i = 0; i < 6; ++i) clips.push_back(AudioClip::FromRecipe(i % 2 ? renamed : recipe));
    std::vector<const ClipPcm*> seen(clips.size());
    {
        // Each thread writes only its own slot, so no lock is needed. The jthreads join at the end
        // of this block, before the slots are read.
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < clips.size(); ++i)
            threads.emplace_back([&, i] { seen[i] = clips[i]->Pcm().get(); });
    }
    EXPECT_EQ(ClipBank::RenderCount(), before + 1);
    for (const ClipPcm* data : seen) EXPECT_EQ(data, seen[0]);
    EXPECT_EQ(clips[1]->Name(), "Other");
}

TEST(ClipBankTest, PrepareRendersInTheBackground) {
    const auto clip = AudioClip::FromRecipe(FreshRecipe(317.0f));
    clip->Prepare();
    // The deadline turns a rendering that never finishes into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!clip->Ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(clip->Ready());
    EXPECT_FALSE(clip->Pending());
    EXPECT_EQ(clip->Samples().size(), clip->SampleCount());
}

}  // namespace
