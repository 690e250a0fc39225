// A whole classic level 1, headless, as `ramprush --classic` plays it where there is no
// window: the boot and the privacy question, the home behind its loading overlay, the level
// list and the garage by their buttons, the gameplay scene's load, the seven-second intro
// with its count, and the autopilot to the finish and the complete panel. `realtime_x` is
// how many seconds of the game pass for each second on the wall clock.
// BM_ClassicLevelCheck is `ramprush lint-levels --classic` for one level at a time, every
// level: its `driven_realtime_factor` is the seconds driven from the release to the finish
// per second of wall time for the whole check (the boot, the home and the intro included).
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>

#include <chrono>

#include "app/ClassicHeadlessDemo.hpp"
#include "app/LevelChecker.hpp"
#include "platform/core/Log.hpp"
#include "app/GameSession.hpp"
#include "platform/core/EngineState.hpp"
#include "scenes/ClassicBuild.hpp"

using namespace rr;

namespace {

void ClassicLevel1Run(benchmark::State& state) {
    double gameSeconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        EngineState::Current().Reset();
        GameSession session({"ramprush", ":memory:", RAMPRUSH_SOURCE_ASSETS, [] { return ClassicBuild(); }, true, false});
        std::string error;
        if (!session.Prepare(error)) {
            state.SkipWithError(("the classic game could not start: " + error).c_str());
            return;
        }
        std::ostringstream narration;
        if (ClassicHeadlessDemo::Run(session, std::nullopt, narration) != 0) {
            state.SkipWithError(("level 1 was not finished:\n" + narration.str()).c_str());
            return;
        }
        gameSeconds += session.Seconds();
        frames += static_cast<long>(session.Seconds() / GameSession::kFrameSeconds + 0.5);
    }
    state.counters["realtime_x"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}

void ClassicLevelCheck(benchmark::State& state) {
    Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    LevelChecker checker({"", std::string(RAMPRUSH_SOURCE_ASSETS), GameSession::kFrameSeconds, 1, true});
    std::string error;
    if (!checker.Prepare(error) || level > checker.LevelCount()) {
        state.SkipWithError(error.empty() ? "there is no such classic level" : error.c_str());
        return;
    }
    double driven = 0.0, wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const LevelChecker::Result result = checker.Check(level);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.finished) state.SkipWithError(result.Line().c_str());
        driven += result.seconds;
        Log::TakeLines();
    }
    state.counters["driven_realtime_factor"] = wall > 0.0 ? driven / wall : 0.0;
    state.counters["driven_s"] = benchmark::Counter(driven, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(ClassicLevelCheck)->DenseRange(1, 15)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClassicLevel1Run)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
