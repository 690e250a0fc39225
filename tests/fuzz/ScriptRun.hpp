#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/GameSession.hpp"
#include "app/ScenarioRunner.hpp"
#include "app/ScriptLine.hpp"
#include "fuzz/FuzzData.hpp"

namespace rr::fuzz {

// A scenario script runs against a fresh headless game of one edition on a save in memory.
// Whatever its lines, the runner answers as it promises: it ends, every `state` it prints
// is one line of valid JSON, and a failing line is told in one line "line N: ...".
class ScriptRun {
public:
    // Scripts that ask for more game time than this are skipped: long waits are correct but
    // slow, and fuzzing is after the lines, not the hours.
    static constexpr double kMostSeconds = 6.0;
    static constexpr int kMostLines = 64;

    static void Run(std::string_view bytes, BuildTable (*build)()) {
        if (!Short(bytes)) return;
        FuzzData data;
        GameSession session({"ramprush", ":memory:", FuzzData::Root().string(), build, true, false});
        std::string error;
        if (!session.Prepare(error)) FuzzData::Fail("the game's own data does not start: " + error);
        std::ostringstream out, err;
        std::istringstream script{std::string(bytes)};
        const int status = ScenarioRunner(session, out, err).Run(script);
        RequireJsonLines(out.str());
        if (status == ScenarioRunner::kLineFailed) RequireOneFailure(err.str());
        else if (status != ScenarioRunner::kOk) FuzzData::Fail("the runner ended with status " + std::to_string(status));
    }

private:
    // How much game time a script asks for, counting every reading of a number the runner
    // might make of a line.
    static bool Short(std::string_view bytes) {
        double seconds = 0.0;
        int lines = 0;
        std::istringstream in{std::string(bytes)};
        for (std::string line; std::getline(in, line);) {
            if (++lines > kMostLines) return false;
            std::string error;
            const auto words = ScriptLine::Split(line, error);
            std::istringstream raw(line);
            std::string command, first;
            raw >> command >> first;
            if (words.empty() && command.empty()) continue;
            seconds += 2.0 / 60.0;  // a click, a key or a pad press: a frame or two
            const std::string argument = words.size() > 1 ? words[1].text : "";
            double asked = 0.0;
            for (const std::string& text : {argument, first})
                if (auto number = ScriptLine::ParseNumber(text)) asked = std::max(asked, std::fabs(*number));
            if (command == "wait" || command == "until" || command == "frames")
                seconds += command == "frames" ? asked / 60.0 : asked;
            if (seconds > kMostSeconds) return false;
        }
        return true;
    }

    static void RequireJsonLines(const std::string& out) {
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!nlohmann::json::accept(line)) FuzzData::Fail("a state line that is not JSON: " + line);
    }

    static void RequireOneFailure(const std::string& err) {
        if (!err.starts_with("line ") || err.find('\n') != err.size() - 1)
            FuzzData::Fail("a failure not told in one line \"line N: ...\": " + err);
    }
};

}  // namespace rr::fuzz
