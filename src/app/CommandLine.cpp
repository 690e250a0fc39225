/*
 * Turns the program's arguments into a CommandLine value, or into one line of error, and holds the
 * texts that explain them. The table from Options() serves both sides: Help prints it, and Parse
 * refuses a "--" word that is not in it or does not belong to the chosen command. Parse reads the
 * command word first, because that choice decides which options and arguments are accepted after
 * it. Nothing is opened or started here; file names and numbers are only checked for form and
 * stored for the caller.
 */
#include "app/CommandLine.hpp"

#include "app/ScriptLine.hpp"

#include <climits>
#include <cmath>
#include <utility>

namespace rr {

// Written by hand, like the SYNOPSIS in Help, and not derived from Options(): a new or changed
// option has to be entered in both texts as well as in the table.
const char* CommandLine::Usage() {
    return "usage: ramprush [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--quality LEVEL] [--headless] [--seconds N]\n"
           "       ramprush play [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--quality LEVEL] [--script FILE [--shots DIR]]\n"
           "                     [--audio-out FILE] [--hrtf]\n"
           "       ramprush sim [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--audio-out FILE] [--hrtf] SCRIPT\n"
           "                     (SCRIPT a file, or - for stdin)\n"
           "       ramprush lint-levels [--classic] [--assets DIR] [--level N] [--threads N] [--verbose]\n"
           "       ramprush --help | --version\n"
           "  --classic plays the classic edition of the game; without it, the current edition\n";
}

const std::vector<CommandLine::Option>& CommandLine::Options() {
    // A row gives the flag, the name of its value (null when it takes none), a bit mask of the
    // commands that accept it, and the help text; Help prints the rows in this order. A row alone
    // does not make an option work: Parse also needs a branch that stores it, or the word ends as
    // "unknown option". The list is built on the first call and lives until the program ends, so
    // pointers into it stay valid.
    static const std::vector<Option> options = {
        {"--classic", nullptr, kAll, "the classic edition of the game instead of the current one"},
        {"--prefs", "FILE", kAll,
         "the save file to use (\":memory:\" keeps nothing); the headless demo uses a fresh save of its own unless "
         "this names one, and lint-levels always drives on fresh saves"},
        {"--assets", "DIR", kAll, "the game's data folder (by default the assets folder next to the program, or the source tree's)"},
        {"--ad-test-screen", nullptr, kAll,
         "start on the ad test screen (load and show every ad format, reset the consent) instead of the menu; "
         "lint-levels has no screen and goes on without it"},
        {"--quality", "LEVEL", kDemo | kPlay,
         "how much of the world the window draws: low, medium (the default) or high (shadows, more scenery and "
         "effects); for this run, over the display settings' choice. Headless runs draw nothing and ignore it"},
        {"--headless", nullptr, kDemo, "run the headless demo even where a window could be opened"},
        {"--seconds", "N", kDemo, "stop the headless demo after N seconds of game time"},
        {"--script", "FILE", kPlay, "run the scenario FILE in the window, in frames of exactly 1/60 s"},
        {"--shots", "DIR", kPlay, "where the script's shot command writes its pictures (the current folder by default)"},
        {"--audio-out", "FILE", kPlay | kSim,
         "write the game's mixed stereo sound to FILE, a WAV of 48 kHz 32-bit floats, instead of a sound device: "
         "each frame adds the samples of exactly its own length, so a scripted run renders the same on any machine"},
        {"--hrtf", nullptr, kDemo | kPlay | kSim,
         "place the sound round the head with head-related filters, for headphones, this run (the saved setting "
         "HRTF 1 does it always)"},
        {"--level", "N", kLint, "check only level N, counted from 1"},
        {"--threads", "N", kLint, "drive N levels at once (one per core by default)"},
        {"--verbose", nullptr, kLint, "add each level's jumps, hazards, gaps, narrowest road and the share of its time used"},
        {"--help", nullptr, kAll, "show this help and exit (-h too)"},
        {"--version", nullptr, kAll, "show the version and exit"},
    };
    return options;
}

namespace {

// Play mode stands for two commands, the bare program and "play", and playCommand tells them
// apart. The answer is right only after Parse has read the command word, which it does before the
// first option.
unsigned CommandOf(const CommandLine& cl) {
    switch (cl.mode) {
    case CommandLine::Mode::Sim: return CommandLine::kSim;
    case CommandLine::Mode::LintLevels: return CommandLine::kLint;
    default: return cl.playCommand ? CommandLine::kPlay : CommandLine::kDemo;
    }
}

// The whole word must match, so "--prefs=FILE" is not found; a value comes as the next argument.
// Null means there is no such option.
const CommandLine::Option* OptionNamed(const std::string& flag) {
    for (const CommandLine::Option& option : CommandLine::Options())
        if (flag == option.flag) return &option;
    return nullptr;
}

// Fills lines greedily, the indent counted in the width. With width 92, a line of 80 characters
// still takes a word of 11 (80 + 1 + 11 = 92), while one of 12 starts the next line. The result
// ends in a newline, and an empty text gives a line with the indent alone.
std::string Wrapped(const std::string& text, const std::string& indent, size_t width = 92) {
    std::string out, line = indent;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The first test asks whether the line already holds a word. Without it, a word too long
        // for the width would push out an empty line before itself; with it, such a word stands
        // uncut on its own line.
        if (line.size() > indent.size() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = indent;
        }
        if (line.size() > indent.size()) line += ' ';
        line += word;
        start = end + 1;
    }
    return out + line + "\n";
}

}  // namespace

std::string CommandLine::Help() {
    std::string help =
        "NAME\n"
        "    ramprush - a car-stunt driving game: ramps, jumps and hurdles against the clock\n"
        "\n"
        "SYNOPSIS\n"
        "    ramprush [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--quality LEVEL] [--headless] [--seconds N]\n"
        "    ramprush play [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--quality LEVEL] [--script FILE [--shots DIR]]\n"
        "                  [--audio-out FILE] [--hrtf]\n"
        "    ramprush sim [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--audio-out FILE] [--hrtf] SCRIPT\n"
        "    ramprush lint-levels [--classic] [--assets DIR] [--level N] [--threads N] [--verbose]\n"
        "    ramprush --help | --version\n"
        "\n"
        "COMMANDS\n"
        "    ramprush\n"
        "        Plays the game in a 1280x720 window when there is a display. Where there is none, where no window\n"
        "        can be opened, or with --headless, it runs the headless demo instead and says so: the game boots,\n"
        "        the first level starts as the menu's PLAY starts it, the autopilot drives it, and each step a\n"
        "        player would see is printed. It exits 0 once the level is finished, 1 when it could not be.\n"
        "    ramprush play\n"
        "        Always opens the window (exit 2 when none can be opened). With --script it runs a scenario in the\n"
        "        window, with three more commands: shot NAME (a picture to DIR/NAME.png), tap X Y (a click at\n"
        "        window pixel X, Y) and key NAME (a key pressed for a frame).\n"
        "    ramprush sim SCRIPT\n"
        "        Runs a scenario script (a file, or - for standard input) against the headless game in frames of\n"
        "        1/60 s: commands to click, wait, drive and check what the game shows (docs/SCENARIOS.md).\n"
        "    ramprush lint-levels\n"
        "        Drives every level headless with the autopilot and prints one line per level: finished in S s of\n"
        "        T s, or NOT finished and why. Exit 1 when a level is not finished with a tenth of its time left,\n"
        "        2 when the level files cannot be read or level N is not there (docs/LEVELS.md).\n"
        "\n"
        "OPTIONS\n";
    // The order here is the order of the names in an option's brackets.
    const std::pair<unsigned, const char*> commandNames[] = {
        {kDemo, "ramprush"}, {kPlay, "play"}, {kSim, "sim"}, {kLint, "lint-levels"}};
    for (const Option& option : Options()) {
        std::string head = std::string("    ") + option.flag + (option.value ? std::string(" ") + option.value : "");
        std::string with;
        // An option for all commands gets no brackets. Otherwise the first name opens them and
        // later ones follow a comma: --quality, with kDemo | kPlay, collects " (ramprush, play",
        // and the closing bracket is added when the heading is put together.
        if (option.commands != kAll)
            for (const auto& [bit, name] : commandNames)
                if (option.commands & bit) with += (with.empty() ? " (" : ", ") + std::string(name);
        help += head + (with.empty() ? "" : with + ")") + "\n" + Wrapped(option.text, "        ");
    }
    help +=
        "\n"
        "CONTROLS (in the window)\n"
        "    Up or W        throttle             Down or S      brake, then reverse\n"
        "    Left/Right, A/D steer                Space          handbrake\n"
        "    Shift          boost                C              change the camera\n"
        "    Esc            pause, or close the top panel, or go back in the menus\n"
        "    F11            full screen on and off\n"
        "    Mouse          works as a finger: click buttons and the on-screen driving controls, drag to turn\n"
        "                   the garage's view round the car, the wheel scrolls lists\n"
        "\n"
        "FILES\n"
        "    $XDG_DATA_HOME/ramprush/prefs.db (~/.local/share/ramprush/prefs.db when XDG_DATA_HOME is not set)\n"
        "        The save: progress, cash, cars and settings of both editions, written as they change. A damaged\n"
        "        one is renamed aside (prefs.db.corrupt-<time>) and the game starts fresh. --prefs FILE uses\n"
        "        another.\n"
        "    analytics.db, consent.json beside it (FILE.analytics, FILE.consent beside a --prefs FILE)\n"
        "        The analytics outbox, and the answer given to the consent form.\n"
        "\n"
        "EXIT STATUS\n"
        "    0 done; 1 a level not finished or a scenario check failed; 2 a usage error, or a data file that\n"
        "    cannot be used (named in one line).\n";
    return help;
}

// Stops at the first problem: error then holds its text and nothing is returned. After the command
// word the options may come in any order, and a repeated option that takes a value keeps the last
// one given.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    size_t i = 0;
    // The command word counts only as the first argument: in "--classic play" the mode is left
    // alone, and "play" is later refused as an unexpected argument.
    if (!args.empty() && args[0] == "sim") {
        cl.mode = Mode::Sim;
        ++i;
    } else if (!args.empty() && args[0] == "play") {
        cl.playCommand = true;
        ++i;
    } else if (!args.empty() && args[0] == "lint-levels") {
        cl.mode = Mode::LintLevels;
        ++i;
    }
    // Hands out the word after the flag and moves i onto it, so the loop's own ++i goes on behind
    // the value: at "--level 3" with i at 0 it returns "3" and leaves i at 1. The word is taken as
    // it stands, even when it begins with a dash.
    auto value = [&](const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    // The flag's value as a whole number from 1; `what` names it in the error.
    auto countFrom1 = [&](const std::string& flag, const std::string& what) -> std::optional<int> {
        auto v = value(flag);
        if (!v) return std::nullopt;
        // Zero, negatives and fractions such as 2.5 are refused below; the comparison with trunc
        // also turns away NaN, which equals nothing.
        auto number = ScriptLine::ParseNumber(*v);
        // The range comes before the cast: a double beyond int has no int value.
        if (!number || *number < 1 || *number > INT_MAX || *number != std::trunc(*number)) {
            error = flag + " needs " + what + " from 1, got \"" + *v + "\"";
            return std::nullopt;
        }
        return static_cast<int>(*number);
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only what --help lists is taken, and only with the commands it names.
        if (a.size() > 1 && a.rfind("--", 0) == 0) {
            const Option* option = OptionNamed(a);
            // CommandOf gives a single bit to test against the mask, so "sim --seconds 5" is
            // refused here although the option exists. Words with one dash are not looked up and
            // are left to the branches below.
            if (!option || !(option->commands & CommandOf(cl))) {
                error = "unknown option " + a;
                return std::nullopt;
            }
        }
        // Help and version return at once, so later words are not read and the checks after the
        // loop are skipped: "sim --help" works without a script. A wrong word before them has
        // already failed.
        if (a == "--help" || a == "-h") {
            cl.mode = Mode::Help;
            return cl;
        }
        if (a == "--version") {
            cl.mode = Mode::Version;
            return cl;
        }
        if (a == "--prefs" || a == "--assets") {
            auto v = value(a);
            if (!v) return std::nullopt;
            (a == "--prefs" ? cl.prefs : cl.assets) = *v;
        } else if (a == "--ad-test-screen") {
            cl.adTestScreen = true;
        } else if (a == "--classic") {
            cl.classic = true;
        } else if ((a == "--script" || a == "--shots") && cl.playCommand) {
            auto v = value(a);
            if (!v) return std::nullopt;
            (a == "--script" ? cl.script : cl.shots) = *v;
        } else if (a == "--audio-out") {
            auto v = value(a);
            if (!v) return std::nullopt;
            // The value helper accepts an empty argument as a value, so it has to be refused
            // separately.
            if (v->empty()) {
                error = "--audio-out needs a file name";
                return std::nullopt;
            }
            cl.audioOut = *v;
        } else if (a == "--hrtf") {
            cl.hrtf = true;
        } else if (a == "--quality") {
            auto v = value(a);
            if (!v) return std::nullopt;
            cl.quality = QualitySettings::Parse(*v);
            if (!cl.quality) {
                error = "--quality needs low, medium or high, got \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--headless" && cl.mode == Mode::Play && !cl.playCommand) {
            cl.headless = true;
        } else if (a == "--seconds" && cl.mode == Mode::Play && !cl.playCommand) {
            auto v = value(a);
            if (!v) return std::nullopt;
            auto seconds = ScriptLine::ParseNumber(*v);
            // Fractions are allowed here, unlike in countFrom1: 0.5 passes, 0 does not.
            if (!seconds || *seconds <= 0) {
                error = "--seconds needs a positive number, got \"" + *v + "\"";
                return std::nullopt;
            }
            cl.demoSeconds = *seconds;
        } else if (a == "--level" && cl.mode == Mode::LintLevels) {
            auto number = countFrom1(a, "a level number");
            if (!number) return std::nullopt;
            cl.level = *number;
        } else if (a == "--threads" && cl.mode == Mode::LintLevels) {
            auto number = countFrom1(a, "a whole number");
            if (!number) return std::nullopt;
            cl.threads = *number;
        } else if (a == "--verbose" && cl.mode == Mode::LintLevels) {
            cl.verbose = true;
        } else if (cl.mode == Mode::Sim && !cl.script && (a == "-" || a.rfind("-", 0) != 0)) {
            // The first word that is not an option is sim's script, and a lone "-" counts as one.
            // Once script is set this branch is closed: in "sim a b" the b falls through and is
            // reported as unexpected.
            cl.script = a;
        } else if (a.rfind("-", 0) == 0) {
            // Reached by single-dash words such as "-x", and by a lone "-" where no script is
            // being waited for.
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            error = "unexpected argument " + a;
            return std::nullopt;
        }
    }
    // This and the next check wait for the end of the arguments, because --shots may come before
    // its --script and sim's script may follow its options.
    if (cl.playCommand && cl.shots && !cl.script) {
        error = "--shots needs a --script to take the pictures";
        return std::nullopt;
    }
    if (cl.mode == Mode::Sim && !cl.script) {
        error = "sim needs a SCRIPT (a file, or - for standard input)";
        return std::nullopt;
    }
    return cl;
}

}  // namespace rr
