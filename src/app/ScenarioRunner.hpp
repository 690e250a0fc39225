#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSession.hpp"
#include "app/StateReport.hpp"
#include "platform/vehicle_kit/DriveInputs.hpp"
#include "app/ScriptLine.hpp"

namespace rr {

class DesktopInput;

// Runs a scenario script against a headless session: one command per line, frames of
// exactly 1/60 s. The language is described in docs/SCENARIOS.md.
class ScenarioRunner {
public:
    enum ExitCode { kOk = 0, kLineFailed = 1, kUsage = 2 };

    // The pad that `pad` lines play (SDL numbers real pads from 0).
    static constexpr int kScriptPad = -1;

    ScenarioRunner(GameSession& session, std::ostream& out, std::ostream& err);
    ~ScenarioRunner();

    // Runs every line; stops at the first failing one ("line N: ..." on err).
    int Run(std::istream& script);
    // One line; returns what went wrong, or "" when it ran. Sets `quit` on "quit".
    std::string RunLine(const std::string& line, bool& quit);

    GameSession& Session() { return session_; }

    // Adds a command for this run (the desktop face adds `shot NAME`). It returns "" or
    // what went wrong; the built-in commands cannot be replaced.
    using Extra = std::function<std::string(const std::vector<ScriptWord>& args)>;
    bool AddCommand(const std::string& name, Extra command);
    // `key` and `pad` press through this input (the window's), instead of the runner's own.
    void UseInput(DesktopInput& input) { input_ = &input; }

private:
    using Args = std::vector<ScriptWord>;
    using Handler = std::string (ScenarioRunner::*)(const Args&);

    std::string Wait(const Args& args);
    std::string Frames(const Args& args);
    std::string Click(const Args& args);
    std::string Slider(const Args& args);
    std::string Toggle(const Args& args);
    std::string Drive(const Args& args);
    std::string Call(const Args& args);
    std::string Enter(const Args& args);
    std::string Teleport(const Args& args);
    std::string Key(const Args& args);
    std::string Pad(const Args& args);
    std::string Ads(const Args& args);
    std::string Pref(const Args& args);
    std::string State(const Args& args);
    std::string Expect(const std::string& line);
    std::string Until(const std::string& line);

    // What `expect` and `until` test: the `state` field at `path` equals `value` or, with
    // `has`, is a list that holds it.
    struct Expectation {
        std::string path;
        bool has = false;
        nlohmann::json value;
    };
    static std::string ParseExpectation(std::istringstream& words, const char* usage, Expectation& out);
    // "" when it holds now, otherwise what was found instead.
    std::string Check(const Expectation& expectation);

    void EnsureBooted();

    GameSession& session_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Handler> commands_;
    std::map<std::string, Extra> extras_;
    StateReport::SinceLast since_;
    std::optional<DriveInputs> held_;  // from the last `drive`, on whichever car is the player's
    std::unique_ptr<DesktopInput> ownInput_;  // for headless runs: the window's input without a window
    DesktopInput* input_ = nullptr;
};

}  // namespace rr
