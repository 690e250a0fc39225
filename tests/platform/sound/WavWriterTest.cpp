// A render written as a WAV reads back sample for sample, with its rate and channels.
#include "platform/sound/WavWriter.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace rr {
namespace {

// The count passed to Write is in frames, not floats: with two channels, the four floats of a are
// 2 frames and the two of b are 1. Samples are compared exactly, so the file has to keep each
// float without rounding.
TEST(WavWriterTest, WrittenInPiecesReadsBackWhole) {
    const std::string path = (std::filesystem::temp_directory_path() / "ramprush-wav-test.wav").string();
    WavWriter wav;
    std::string error;
    ASSERT_TRUE(wav.Open(path, 48000, 2, error)) << error;
    const std::vector<float> a{0.1f, -0.1f, 0.2f, -0.2f}, b{0.5f, -0.5f};
    wav.Write(a.data(), 2);
    wav.Write(b.data(), 1);
    ASSERT_TRUE(wav.Close(error)) << error;
    int rate = 0, channels = 0;
    std::vector<float> samples;
    ASSERT_TRUE(WavWriter::Read(path, rate, channels, samples, error)) << error;
    EXPECT_EQ(rate, 48000);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(samples, (std::vector<float>{0.1f, -0.1f, 0.2f, -0.2f, 0.5f, -0.5f}));
    std::filesystem::remove(path);
}

TEST(WavWriterTest, AFileThatCannotBeMadeSaysWhich) {
    WavWriter wav;
    std::string error;
    // The parent folder does not exist, so Open has nowhere to create the file. It returns false
    // and gives the whole path in the error.
    EXPECT_FALSE(wav.Open("/nonexistent-folder/out.wav", 48000, 2, error));
    EXPECT_EQ(error, "cannot write the sound file /nonexistent-folder/out.wav");
}

}  // namespace
}  // namespace rr
