#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/QualitySettings.hpp"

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
    std::optional<QualityPreset> quality;  // the window: how much of the world it draws
    std::optional<int> level;           // lint-levels: check only this level (from 1)
    int threads = 0;                    // lint-levels: levels driven at once (0: one per core)
    bool verbose = false;               // lint-levels: each level's jumps, hazards and time share too
    std::optional<std::string> audioOut;  // play, sim: the WAV file the mixed sound goes to
    bool hrtf = false;                  // positional sound through head-related filters this run

    // The commands an option may go with, as bits.
    enum Commands : unsigned { kDemo = 1, kPlay = 2, kSim = 4, kLint = 8, kAll = 15 };
    // One option the parser takes: what --help lists, and all the parser accepts.
    struct Option {
        const char* flag;
        const char* value;  // the value's name, or nullptr for a switch
        unsigned commands;
        const char* text;
    };
    static const std::vector<Option>& Options();

    // Parses argv[1..]; on a usage error returns nullopt and fills `error`.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    // The synopsis alone (after a usage error).
    static const char* Usage();
    // --help: the synopsis, what each command and option does, the controls and where saves
    // live, the way a manual page gives them.
    static std::string Help();
};

}  // namespace rr
