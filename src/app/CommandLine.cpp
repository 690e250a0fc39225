#include "app/CommandLine.hpp"

#include "app/ScriptLine.hpp"

namespace rr {

const char* CommandLine::Usage() {
    return "usage: ramprush [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--headless] [--seconds N]\n"
           "       ramprush play [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] [--script FILE [--shots DIR]]\n"
           "       ramprush sim [--classic] [--prefs FILE] [--assets DIR] [--ad-test-screen] SCRIPT   (SCRIPT a file, or - for stdin)\n"
           "       ramprush lint-levels [--classic] [--assets DIR] [--level N] [--threads N] [--verbose]\n"
           "       ramprush --help | --version\n"
           "  --classic plays the classic edition of the game; without it, the current edition\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    size_t i = 0;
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
        auto number = ScriptLine::ParseNumber(*v);
        if (!number || *number < 1 || *number != static_cast<int>(*number)) {
            error = flag + " needs " + what + " from 1, got \"" + *v + "\"";
            return std::nullopt;
        }
        return static_cast<int>(*number);
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--headless" && cl.mode == Mode::Play && !cl.playCommand) {
            cl.headless = true;
        } else if (a == "--seconds" && cl.mode == Mode::Play && !cl.playCommand) {
            auto v = value(a);
            if (!v) return std::nullopt;
            auto seconds = ScriptLine::ParseNumber(*v);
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
            cl.script = a;
        } else if (a.rfind("-", 0) == 0) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            error = "unexpected argument " + a;
            return std::nullopt;
        }
    }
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
