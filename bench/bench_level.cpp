// A whole level run headless, the way the level checker and the demo play it: a fresh game
// booted to its menu, the level loaded with the gameplay scene, the countdown, and the
// autopilot driving to the finish, with Bullet and every component of both scenes, for every
// level of the build. Its counter `realtime_factor` is game seconds simulated per second of
// wall time, `cpu_realtime_factor` the same per second of this thread's CPU time (what a busy
// machine does not distort), and `goal_ratio` the wall factor over the goal of 2000.
// BM_LintAllLevels is `ramprush lint-levels` in one process, every level on its own thread:
// `goal_ratio` is its wall time over the goal of 0.3 s (below 1 is within it).
// BM_LevelRunsMemory drives one level 100 times in one process and reports how much the
// resident memory grew per run after the first ten (`growth_kB_per_run`).
// BM_GameplayFrame is one frame of the gameplay scene while the car is driven on a loaded
// level. `peak_rss_MB` is the process's peak resident memory so far.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <memory>
#include <optional>
#include <string>

#include "app/GameSession.hpp"
#include "app/LevelChecker.hpp"
#include "platform/core/EngineState.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/GameBuild.hpp"
#include "vehicle/StuntCar.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60.0;

constexpr double kRealtimeGoal = 2000.0;
constexpr double kLintGoalSeconds = 0.3;
constexpr int kMemoryRuns = 100;
constexpr int kMemorySettleRuns = 10;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The resident memory now, from /proc/self/statm.
double ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kB on Linux
}

// A fresh game on an in-memory save, booted to its menu.
std::unique_ptr<GameSession> GameAtMenu() {
    EngineState::Current().Reset();
    auto session = std::make_unique<GameSession>(
        SessionOptions{"", std::string(":memory:"), std::string(RAMPRUSH_SOURCE_ASSETS), GameBuild, true, false});
    std::string error;
    if (!session->Prepare(error) || !LevelChecker::BootToMenu(*session, kFrame)) return nullptr;
    return session;
}

void BM_LevelRun(benchmark::State& state) {
    Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    double simulated = 0.0, wall = 0.0, cpu = 0.0, driven = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameSession> session = GameAtMenu();
        if (!session) {
            state.SkipWithError("the game did not reach its menu");
            return;
        }
        const double before = session->Seconds();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        const LevelChecker::Result result = LevelChecker::Drive(*session, level, kFrame);
        cpu += ThreadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        simulated += session->Seconds() - before;
        driven += result.seconds;
        if (!result.finished) state.SkipWithError(result.Line().c_str());
        session.reset();
        Log::TakeLines();
        state.ResumeTiming();
    }
    state.counters["realtime_factor"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["cpu_realtime_factor"] = cpu > 0.0 ? simulated / cpu : 0.0;
    state.counters["goal_ratio"] = wall > 0.0 ? simulated / wall / kRealtimeGoal : 0.0;
    state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["driven_s"] = benchmark::Counter(driven, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LevelRun)->DenseRange(1, 12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_LevelRunsMemory(benchmark::State& state) {
    Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    double settled = 0.0, last = 0.0;
    for (auto _ : state) {
        for (int run = 1; run <= kMemoryRuns; ++run) {
            std::unique_ptr<GameSession> session = GameAtMenu();
            if (!session) {
                state.SkipWithError("the game did not reach its menu");
                return;
            }
            const LevelChecker::Result result = LevelChecker::Drive(*session, level, kFrame);
            if (!result.finished) state.SkipWithError(result.Line().c_str());
            session.reset();
            Log::TakeLines();
            if (run == kMemorySettleRuns) settled = ResidentKilobytes();
        }
        last = ResidentKilobytes();
    }
    state.counters["growth_kB_per_run"] = (last - settled) / (kMemoryRuns - kMemorySettleRuns);
    state.counters["rss_MB"] = last / 1024.0;
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LevelRunsMemory)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LintAllLevels(benchmark::State& state) {
    Log::SetEcho(false);
    LevelChecker checker({"", std::string(RAMPRUSH_SOURCE_ASSETS), kFrame, 0, false});
    std::string error;
    if (!checker.Prepare(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double wall = 0.0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int status = checker.Run(std::nullopt, out, err);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) state.SkipWithError(err.str().c_str());
        Log::TakeLines();
    }
    const double each = state.iterations() > 0 ? wall / static_cast<double>(state.iterations()) : 0.0;
    state.counters["levels"] = checker.LevelCount();
    state.counters["goal_ratio"] = each / kLintGoalSeconds;
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LintAllLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Frames until the countdown lets the car go, then the autopilot takes it.
StuntCar* DrivenCar(GameSession& session, int level) {
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(level - 1);
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);
    for (int i = 0; i < LevelChecker::kStartFrameLimit; ++i) {
        session.Frame({}, kFrame);
        Gameplay* gameplay = Gameplay::Instance;
        StuntCar* car = gameplay ? gameplay->playerCar.Get() : nullptr;
        if (car && Level::Instance && !car->Body().IsKinematic()) {
            car->SetAutopilot(std::make_shared<Autopilot>(Level::Instance->route));
            return car;
        }
    }
    return nullptr;
}

void BM_GameplayFrame(benchmark::State& state) {
    Log::SetEcho(false);
    const int level = static_cast<int>(state.range(0));
    std::unique_ptr<GameSession> session = GameAtMenu();
    StuntCar* car = session ? DrivenCar(*session, level) : nullptr;
    if (!car) {
        state.SkipWithError("the level did not start");
        return;
    }
    for (auto _ : state) session->Frame({}, kFrame);
    // The run must still have been under way: frames of a finished level cost less.
    if (Gameplay::Instance && Gameplay::Instance->RunOver()) state.SkipWithError("the run ended while measuring");
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
// 1,800 frames are 30 s of driving: level 12 takes longer than that to finish.
BENCHMARK(BM_GameplayFrame)->Arg(12)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace

BENCHMARK_MAIN();
