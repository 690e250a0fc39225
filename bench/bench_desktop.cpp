// Frame time of the desktop face at 1280x720: the whole frame a player waits for (the
// game's frame, the 3D pass, the canvases, the overlay, the swap), in the menu and in
// level 1 while the autopilot drives; the menu both under the first start's privacy notice and
// after it, and the garage; level 1 at each quality preset, and a bare clear-and-swap of the
// same window to compare them with. Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench_desktop
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/bench_desktop
// Each reports the median and 95th percentile of its frames, the processor time a frame
// takes over all threads, the process's peak memory and the UI's draw calls; the pause
// card over the driving level comes after it, and the last case gives each screen's median
// over the driving frame's (the goal: at most 1.5).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "app/DesktopFace.hpp"
#include "app/GameSession.hpp"
#include "app/LevelChecker.hpp"
#include "platform/core/EngineState.hpp"
#include "desktop/DesktopView.hpp"
#include "level_run/Gameplay.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Operations.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/QualitySettings.hpp"
#include "platform/sdk/SimulatedConsent.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/GameBuild.hpp"
#include "vehicle/StuntCar.hpp"

using namespace rr;

namespace {

constexpr int kLevelStartFrames = 1800;

// One game in a window, booted to the menu with the consent form answered.
struct WindowedGame {
    std::unique_ptr<GameSession> session;
    DesktopView view;
    bool ready = false;
    std::string error;

    WindowedGame() {
        Log::SetEcho(false);
        EngineState::Current().Reset();
        session = std::make_unique<GameSession>(
            SessionOptions{"bench_desktop", std::string(":memory:"), std::string(RAMPRUSH_SOURCE_ASSETS), GameBuild,
                           true, false});
        if (!DesktopFace::DisplayAvailable()) {
            error = "no display: run under xvfb-run";
            return;
        }
        if (!session->Prepare(error) || !view.Open(AssetPaths::Root().string(), error)) return;
        session->SetOnBoot([this](World& world) {
            world.SetDrawHook([this, &world] {
                view.Draw(world, nullptr, float(GameSession::kFrameSeconds));
                view.Present();
            });
        });
        if (!LevelChecker::BootToMenu(*session, GameSession::kFrameSeconds)) {
            error = "the game did not reach its menu";
            return;
        }
        for (int i = 0; i < 120; ++i) {
            if (auto* consent = dynamic_cast<SimulatedConsent*>(ConsentSdk::Current()); consent && consent->FormShowing())
                consent->AnswerForm(true);
            session->Frame();
        }
        ready = true;
    }

    bool StartLevel() {
        S_AllLevels::Instance()->SetPP_CurrentLevelNumber(0);
        LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);
        for (int i = 0; i < kLevelStartFrames; ++i) {
            session->Frame();
            Gameplay* gameplay = Gameplay::Instance;
            StuntCar* car = gameplay ? gameplay->playerCar.Get() : nullptr;
            if (car && !car->Body().IsKinematic()) return Operations::Call("Level.DriveWithAutopilot").ok();
        }
        error = "the level did not start";
        return false;
    }
};

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// Each case's median frame, for the ratios at the end.
std::map<std::string, double>& Medians() {
    static std::map<std::string, double> medians;
    return medians;
}

// Runs `frame` once per iteration to the finished picture and gives the frames' wall times,
// sorted. Counts `cpu_ms`, the work of a frame on every thread (the renderer's included):
// steadier than the wall clock on a machine that is busy with other things.
template <typename Frame>
std::vector<double> TimeFrames(benchmark::State& state, Frame frame) {
    std::vector<double> frames;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / double(frames.size());
    return frames;
}

void Measure(benchmark::State& state, WindowedGame& game, const std::string& name) {
    const std::vector<double> frames = TimeFrames(state, [&game] { game.session->Frame(); });
    if (frames.empty()) return;
    state.counters["median_ms"] = frames[frames.size() / 2] * 1e3;
    Medians()[name] = frames[frames.size() / 2] * 1e3;
    state.counters["ui_draw_calls"] = double(game.view.Ui().DrawCalls());
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)] * 1e3;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

// The game lives until main ends rather than among the statics torn down at exit, after the
// thread's engine state it still refers to.
std::unique_ptr<WindowedGame>& GameHolder() {
    static std::unique_ptr<WindowedGame> game;
    return game;
}

WindowedGame& Game() {
    std::unique_ptr<WindowedGame>& game = GameHolder();
    if (!game) game = std::make_unique<WindowedGame>();
    return *game;
}

// The floor under every frame: a bare clear of the window and a swap, in the same window and
// context, with nothing drawn. The level frames below say how many of these they cost.
double bareFrameMs = 0.0;

void BM_DesktopBareClearAndSwap(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    const glm::ivec2 size = game.view.Window().DrawableSize();
    const std::vector<double> frames = TimeFrames(state, [&game, size] {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.3f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        game.view.Present();
    });
    if (frames.empty()) return;
    bareFrameMs = frames[frames.size() / 2] * 1e3;
    state.counters["median_ms"] = bareFrameMs;
}
BENCHMARK(BM_DesktopBareClearAndSwap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DesktopMenuFrame(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Measure(state, game, "menu");
}
BENCHMARK(BM_DesktopMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// Calls `operation` (opening the screen to measure), lets the screen settle, and measures it.
void MeasureAfter(benchmark::State& state, WindowedGame& game, const char* operation, const std::string& name) {
    if (const OpResult error = Operations::Call(operation); !error) {
        state.SkipWithError(error.message().c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) game.session->Frame();
    Measure(state, game, name);
}

// The menu as a returning player sees it: the first start's privacy notice (which hides
// everything behind it) accepted, the showroom faint behind the menu's panel.
void BM_DesktopMenuAfterNoticeFrame(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    MeasureAfter(state, game, "PrivacyPolicy.Accept", "menu_after_notice");
}
BENCHMARK(BM_DesktopMenuAfterNoticeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The garage: the car on its turntable in full view.
void BM_DesktopGarageFrame(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    MeasureAfter(state, game, "GaragePanel.OpenPanel", "garage");
}
BENCHMARK(BM_DesktopGarageFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DesktopLevelDrivingFrame(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready || !game.StartLevel()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Measure(state, game, "driving");
}
BENCHMARK(BM_DesktopLevelDrivingFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// The pause card over the level the autopilot was driving.
void BM_DesktopPauseFrame(benchmark::State& state) {
    WindowedGame& game = Game();
    if (!game.ready || !Gameplay::Instance) {
        state.SkipWithError(game.ready ? "no level is running" : game.error.c_str());
        return;
    }
    MeasureAfter(state, game, "Gameplay.Pause", "pause");
}
BENCHMARK(BM_DesktopPauseFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The level frame at each quality preset (0 low, 1 medium, 2 high), the level loaded afresh at
// it (the scenery's density is chosen as the world is built), and how many bare frames it is.
void BM_DesktopLevelDrivingFrameAtQuality(benchmark::State& state) {
    WindowedGame& game = Game();
    QualitySettings::Current().preset = static_cast<QualityPreset>(state.range(0));
    if (!game.ready || !game.StartLevel()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Measure(state, game, "driving_at_quality_" + std::to_string(state.range(0)));
    state.counters["triangles"] = double(game.view.Renderer().DrawnTriangles());
    state.counters["scene_draw_calls"] = double(game.view.Renderer().DrawCalls());
    if (bareFrameMs > 0.0) state.counters["x_bare"] = state.counters["median_ms"] / bareFrameMs;
}
BENCHMARK(BM_DesktopLevelDrivingFrameAtQuality)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600)->Arg(0)->Arg(1)->Arg(2);

// Each screen's median frame over the driving frame's, from the cases above in this run.
void BM_DesktopScreenRatios(benchmark::State& state) {
    for (auto _ : state) {
    }
    const auto& medians = Medians();
    const auto driving = medians.find("driving");
    if (driving == medians.end() || driving->second <= 0.0) {
        state.SkipWithError("the driving frame was not measured");
        return;
    }
    for (const auto& [name, median] : medians)
        if (name != "driving") state.counters[name + "_over_driving"] = median / driving->second;
}
BENCHMARK(BM_DesktopScreenRatios)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    GameHolder().reset();
    benchmark::Shutdown();
    return 0;
}
