#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rr {

// What the player or a script asked for on the command line.
struct CommandLine {
    enum class Mode { Play, Sim, LintLevels, Help, Version };
    Mode mode = Mode::Play;
    std::optional<std::string> prefs;
    std::optional<std::string> assets;
    std::optional<std::string> script;  // sim: a path, or "-" for standard input; play: a path
    std::optional<std::string> shots;   // play --script: the folder of the pictures
    bool playCommand = false;           // `ramprush play`: the window, never the headless demo
    bool headless = false;              // play: run the headless demo even with a display
    bool adTestScreen = false;          // start on the ad test screen
    bool classic = false;               // the classic edition's build instead of the current one
    std::optional<double> demoSeconds;  // play, headless: how long the demo runs
    std::optional<int> level;           // lint-levels: check only this level (from 1)
    int threads = 0;                    // lint-levels: levels driven at once (0: one per core)
    bool verbose = false;               // lint-levels: each level's jumps, hazards and time share too

    // Parses argv[1..]; on a usage error returns nullopt and fills `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace rr
