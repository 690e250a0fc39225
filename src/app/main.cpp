/*
 * Turns the command line into one run of the game and its exit status. Help, version and level
 * linting finish early, before a GameSession is made. A scenario run goes through RunSim without a
 * window; otherwise a window is tried where wanted, and the headless demo is what remains. Each
 * session must pass Prepare before it is handed on, and a window session is gone before the demo's
 * session is built, because both use the same global engine state.
 */
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/AudioRender.hpp"
#include "app/ClassicHeadlessDemo.hpp"
#include "app/CommandLine.hpp"
#include "app/DesktopFace.hpp"
#include "app/GameSession.hpp"
#include "app/HeadlessDemo.hpp"
#include "app/LevelChecker.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/Clock.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Log.hpp"
#include "scenes/ClassicBuild.hpp"
#include "scenes/GameBuild.hpp"

using namespace rr;

namespace {

// Runs a scenario from a file, or from standard input for "-". cl.script must be set. The script
// is opened before the audio output, so an unreadable scenario ends the run without touching the
// sound file.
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
    // With --audio-out every frame's sound is mixed into the file; without it no mixing is done.
    AudioRender render;
    if (cl.audioOut) {
        std::string error;
        if (!render.Open(*cl.audioOut, AudioRender::HrtfWanted(cl.hrtf), error)) {
            std::cerr << "ramprush: " << error << "\n";
            return ScenarioRunner::kUsage;
        }
        // The hook can be set only once a world exists, so it is installed from the boot callback.
        // It holds render by reference, and render lives on this function's stack.
        session.SetOnBoot([&](World& world) {
            world.SetDrawHook([&] { render.Frame(world, Time::UnscaledDeltaTime()); });
        });
    }
    ScenarioRunner runner(session, std::cout, std::cerr);
    const int status = runner.Run(*script);
    // The session outlives this function, so the hook must go before render is closed and
    // destroyed; a later frame would otherwise call into a dead object.
    if (World* world = session.GetWorld()) world->SetDrawHook({});
    std::string error;
    // A failed Close turns a successful run into an error but does not hide the scenario's own
    // failure: status 0 becomes kUsage, while any other status is returned as it was.
    if (!render.Close(error)) {
        std::cerr << "ramprush: " << error << "\n";
        return status == 0 ? ScenarioRunner::kUsage : status;
    }
    return status;
}

// When PlayDesktop returns this status and the play command was not given, main goes on to the
// headless demo; any other status ends the program.
constexpr int kNoWindow = 2;

// `ramprush play` and `ramprush` with a display: the game in a window.
int PlayDesktop(GameSession& session, const CommandLine& cl) {
    const DesktopFace::Sound sound{cl.audioOut, AudioRender::HrtfWanted(cl.hrtf)};
    if (!cl.script) return DesktopFace::Play(session, std::cout, std::cerr, sound);
    std::ifstream file(*cl.script);
    if (!file) {
        std::cerr << "ramprush: cannot read scenario " << *cl.script << "\n";
        return ScenarioRunner::kUsage;
    }
    // Screenshots go to the current directory unless --shots names another.
    return DesktopFace::PlayScript(session, file, cl.shots.value_or("."), std::cout, std::cerr, sound);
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
        std::cout << CommandLine::Help();
        return 0;
    }
    if (cl->mode == CommandLine::Mode::Version) {
        std::cout << "ramprush " << RAMPRUSH_VERSION << "\n";
        return 0;
    }

    const auto build = cl->classic ? ClassicBuild : GameBuild;

    if (cl->mode == CommandLine::Mode::LintLevels) {
        Log::SetEcho(false);
        LevelChecker checker({argv[0], cl->assets, 1.0 / 60.0, cl->threads, cl->classic});
        if (!checker.Prepare(error)) {
            std::cerr << "ramprush: " << error << "\n";
            return 2;
        }
        return checker.Run(cl->level, std::cout, std::cerr, cl->verbose);
    }

    const bool sim = cl->mode == CommandLine::Mode::Sim;
    Log::SetEcho(!sim);  // a scenario reads the log through `state`
    // A scenario run never opens a window and the play command always tries to. Otherwise it takes
    // both the absence of --headless and an available display, which is asked about only when the
    // answer matters.
    const bool window = !sim && (cl->playCommand || (!cl->headless && DesktopFace::DisplayAvailable()));
    if (window) {
        // A player's window opens addresses with the desktop; scripted runs only log them.
        const bool scripted = cl->script.has_value();
        GameSession session({argv[0], cl->prefs, cl->assets, build, scripted, cl->adTestScreen});
        if (!scripted) DesktopFace::OpenWindowAhead();  // a script goes the same way every time
        if (!session.Prepare(error)) {
            std::cerr << "ramprush: " << error << "\n";
            return 2;
        }
        // The choice is made after Prepare and before play starts; without the option the current
        // preset stands.
        if (cl->quality) {
            QualitySettings::Current().preset = *cl->quality;
            QualitySettings::Current().chosenForRun = true;
        }
        const int played = PlayDesktop(session, *cl);
        if (played != kNoWindow || cl->playCommand) return played;
        std::cout << "Ramp Rush: no window could be opened; running the headless demo instead" << std::endl;
    }
    // This has to wait until the window's session has been destroyed at the end of the block
    // above, and to come before the next session is made, or the demo would start from what the
    // failed attempt left behind.
    if (window) EngineState::Current().Reset();  // the demo is a fresh game
    // Where nobody plays, the demo's autopilot must not earn the player's cash: it runs on a
    // fresh save of its own unless a save file is named.
    std::optional<std::string> prefs = cl->prefs;
    // A scenario run without a named save is left out of this, and its session receives the empty
    // option as it is.
    if (!sim && !prefs) prefs = ":memory:";
    GameSession session({argv[0], prefs, cl->assets, build, true, cl->adTestScreen});
    if (!session.Prepare(error)) {
        std::cerr << "ramprush: " << error << "\n";
        return 2;
    }
    if (sim) return RunSim(session, *cl);
    if (cl->classic) return ClassicHeadlessDemo::Run(session, cl->demoSeconds, std::cout);
    return HeadlessDemo::Run(session, cl->demoSeconds, std::cout);
}
