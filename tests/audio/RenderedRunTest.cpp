// The mixed sound of whole scripted runs, rendered by the real program to a file in step
// with the game's clock and measured as a listener would: loudness of the menu and of play
// (EBU R 128), the true peak, clipping, clicks, and a stereo picture that moves as the car
// turns. Both editions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/MixMeasures.hpp"
#include "platform/sound/WavWriter.hpp"

namespace rr {
namespace {

namespace fs = std::filesystem;
using mixtest::Render;

struct RenderedRun {
    Render render;
    std::vector<double> marks;  // the `t` of each state line: where each part begins
};

// Runs SCRIPT with --audio-out and reads back the sound and the script's marks.
RenderedRun RenderScript(const std::string& script, bool classic) {
    const fs::path dir = fs::temp_directory_path() / ("ramprush-mix-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path wav = dir / (script + ".wav"), out = dir / (script + ".out");
    const std::string command = std::string(RAMPRUSH_BINARY) + " sim" + (classic ? " --classic" : "") +
                                " --prefs :memory: --assets " + RAMPRUSH_ASSETS + " --audio-out " + wav.string() +
                                " " + RAMPRUSH_AUDIO_TESTS + "/" + script + " > " + out.string();
    RenderedRun run;
    if (std::system(command.c_str()) != 0) {
        ADD_FAILURE() << "the scripted run failed: " << command;
        return run;
    }
    std::ifstream lines(out);
    for (std::string line; std::getline(lines, line);)
        run.marks.push_back(nlohmann::json::parse(line).at("t").get<double>());
    int channels = 0;
    std::string error;
    EXPECT_TRUE(WavWriter::Read(wav.string(), run.render.rate, channels, run.render.samples, error)) << error;
    EXPECT_EQ(channels, 2);
    fs::remove_all(dir);
    return run;
}

struct Part {
    const char* name;
    int from, to;  // marks
};

void CheckRun(const RenderedRun& run, const std::vector<Part>& parts, const Part& menu, const Part& play,
              const Part& turn, const char* edition) {
    const Render& r = run.render;
    const auto at = [&](int mark) { return run.marks.at(size_t(mark)); };
    const double seconds = double(r.Frames()) / r.rate;
    ASSERT_NEAR(seconds, run.marks.back(), 0.05) << "the sound runs with the game's clock";

    std::cout << edition << " run, " << seconds << " s\n  part        LUFS   loudest-M   clicks\n";
    for (const Part& p : parts)
        std::printf("  %-10s %6.1f   %6.1f   %zu\n", p.name, mixtest::IntegratedLufs(r, at(p.from), at(p.to)),
                    mixtest::LoudestMomentaryLufs(r, at(p.from), at(p.to)),
                    mixtest::Clicks(r, at(p.from), at(p.to)));
    const double menuLufs = mixtest::IntegratedLufs(r, at(menu.from), at(menu.to));
    const double playLufs = mixtest::IntegratedLufs(r, at(play.from), at(play.to));
    const double peak = mixtest::TruePeakDb(r);
    const size_t clicks = mixtest::Clicks(r, 0.0, seconds);
    std::printf("  menu %.1f LUFS, play %.1f LUFS, true peak %.2f dBTP, %zu clipped, %.1f clicks a minute\n",
                menuLufs, playLufs, peak, mixtest::ClippedSamples(r), clicks * 60.0 / seconds);
    const std::vector<double> at_ = mixtest::ClickTimes(r, 0.0, seconds);
    for (size_t i = 0; i < at_.size() && i < 12; ++i) std::printf("  click at %.4f s\n", at_[i]);
    std::printf("  side/mid: menu %.1f dB, turn %.1f dB\n", mixtest::SideToMidDb(r, at(menu.from), at(menu.to)),
                mixtest::SideToMidDb(r, at(turn.from), at(turn.to)));

    EXPECT_GE(menuLufs, -16.0);
    EXPECT_LE(menuLufs, -14.0);
    EXPECT_GE(playLufs, -16.0);
    EXPECT_LE(playLufs, -14.0);
    EXPECT_LE(std::abs(menuLufs - playLufs), 2.0);
    EXPECT_LE(peak, -1.0);
    EXPECT_EQ(mixtest::ClippedSamples(r), 0u);
    EXPECT_LE(clicks * 60.0 / seconds, 1.0) << "clicks a minute";
    // The car turning away from the chase camera moves the sound off the middle.
    EXPECT_GT(mixtest::SideToMidDb(r, at(turn.from), at(turn.to)), -40.0);
}

TEST(RenderedRunTest, TheCurrentEditionSitsAtOneLoudnessUnderTheCeilingWithoutClicks) {
    const RenderedRun run = RenderScript("mixed_run.sim", false);
    ASSERT_EQ(run.marks.size(), 10u);
    const std::vector<Part> parts = {{"menu", 0, 1},    {"loading", 1, 2}, {"countdown", 2, 3},
                                     {"driving", 3, 4}, {"turn", 4, 5},    {"boost", 5, 6},
                                     {"wreck", 6, 8},   {"finish", 8, 9}};
    CheckRun(run, parts, parts[0], {"play", 2, 9}, parts[4], "current");
}

TEST(RenderedRunTest, TheClassicEditionSitsAtOneLoudnessUnderTheCeilingWithoutClicks) {
    const RenderedRun run = RenderScript("classic_mixed_run.sim", true);
    ASSERT_EQ(run.marks.size(), 10u);
    const std::vector<Part> parts = {{"home", 0, 1},    {"loading", 1, 2}, {"countdown", 2, 3},
                                     {"driving", 3, 4}, {"turn", 4, 5},    {"boost", 5, 6},
                                     {"wreck", 6, 8},   {"finish", 8, 9}};
    CheckRun(run, parts, parts[0], {"play", 2, 9}, parts[4], "classic");
}

}  // namespace
}  // namespace rr
