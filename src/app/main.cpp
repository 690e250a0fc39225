#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/CommandLine.hpp"
#include "app/GameSession.hpp"
#include "app/HeadlessDemo.hpp"
#include "app/LevelChecker.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/Log.hpp"
#include "scenes/GameBuild.hpp"

using namespace rr;

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int RunSim(GameSession& session, const CommandLine& cl) {
    std::ifstream file;
    std::istream* script = &std::cin;
    if (*cl.script != "-") {
        file.open(*cl.script);
        if (!file) {
            std::cerr << "ramprush: cannot read scenario " << *cl.script << "\n";
            return ScenarioRunner::kUsage;
        }
        script = &file;
    }
    ScenarioRunner runner(session, std::cout, std::cerr);
    return runner.Run(*script);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto cl = CommandLine::Parse(args, error);
    if (!cl) {
        std::cerr << "ramprush: " << error << "\n" << CommandLine::Usage();
        return 2;
    }
    if (cl->mode == CommandLine::Mode::Help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (cl->mode == CommandLine::Mode::Version) {
        std::cout << "ramprush " << RAMPRUSH_VERSION << "\n";
        return 0;
    }

    if (cl->mode == CommandLine::Mode::LintLevels) {
        Log::SetEcho(false);
        LevelChecker checker({argv[0], cl->assets});
        if (!checker.Prepare(error)) {
            std::cerr << "ramprush: " << error << "\n";
            return 2;
        }
        return checker.Run(cl->level, std::cout, std::cerr, cl->verbose);
    }

    const bool sim = cl->mode == CommandLine::Mode::Sim;
    Log::SetEcho(!sim);  // a scenario reads the log through `state`
    // Where nobody plays, the demo's autopilot must not earn the player's cash: it runs on a
    // fresh save of its own unless a save file is named.
    const bool demo = !sim && (cl->headless || !HasDisplay());
    std::optional<std::string> prefs = cl->prefs;
    if (demo && !prefs) prefs = ":memory:";
    SessionOptions options{argv[0], prefs, cl->assets, GameBuild, true, cl->adTestScreen};
    GameSession session(options);
    if (!session.Prepare(error)) {
        std::cerr << "ramprush: " << error << "\n";
        return 2;
    }
    if (sim) return RunSim(session, *cl);
    if (!cl->headless && HasDisplay())
        std::cout << "Ramp Rush: the desktop window is not built yet; running the headless demo instead" << std::endl;
    return HeadlessDemo::Run(session, cl->demoSeconds, std::cout);
}
