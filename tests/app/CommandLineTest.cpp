// What the command line takes for the window's quality, and the one line it gives otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.hpp"

namespace rr {
namespace {

// The option works with play and also without a command word, as the first row shows.
TEST(CommandLineTest, QualityNamesAPresetForTheWindow) {
    struct Case {
        std::vector<std::string> args;
        QualityPreset preset;
    };
    for (const Case& c : std::vector<Case>{{{"--quality", "low"}, QualityPreset::Low},
                                           {{"play", "--quality", "high"}, QualityPreset::High},
                                           {{"play", "--quality", "medium", "--script", "a.play"}, QualityPreset::Medium}}) {
        std::string error;
        const auto cl = CommandLine::Parse(c.args, error);
        ASSERT_TRUE(cl) << error;
        // The quality is optional, so it is checked before it is dereferenced; an empty one means
        // that the option was not given.
        ASSERT_TRUE(cl->quality);
        EXPECT_EQ(*cl->quality, c.preset);
    }
    std::string error;
    const auto plain = CommandLine::Parse({"play"}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->quality) << "without the option the display settings' choice stands";
}

// Preset names are matched with their case, so Low is refused although low is taken. With sim and
// lint-levels the option itself is unknown, even when its value is a good one.
TEST(CommandLineTest, AQualityThatIsNoPresetOrOutsideTheWindowIsOneError) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Case& c : std::vector<Case>{
             {{"--quality", "ultra"}, "--quality needs low, medium or high, got \"ultra\""},
             {{"play", "--quality", "Low"}, "--quality needs low, medium or high, got \"Low\""},
             {{"play", "--quality"}, "--quality needs a value"},
             {{"sim", "--quality", "low", "-"}, "unknown option --quality"},
             {{"lint-levels", "--quality", "low"}, "unknown option --quality"},
         }) {
        // A new string for each row, so a message left by the row before cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace rr
