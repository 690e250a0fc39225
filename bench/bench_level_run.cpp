// One frame of a level run, headless: the gameplay scene with its HUD, panels and cameras,
// the level's scene with its track, volumes and props, and the player's car driven by the
// autopilot along the level's route (physics steps, run controller, camera, sounds).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/GameSession.hpp"
#include "app/LevelChecker.hpp"
#include "platform/core/EngineState.hpp"
#include "level_run/Gameplay.hpp"
#include "level_run/Level.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingManager.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/vehicle_kit/Autopilot.hpp"
#include "profile/S_AllLevels.hpp"
#include "scenes/GameBuild.hpp"
#include "vehicle/StuntCar.hpp"

using namespace rr;

namespace {

constexpr int kStartFrameLimit = 1800;

void LevelRunFrame(benchmark::State& state) {
    EngineState::Current().Reset();
    GameSession session({"ramprush", ":memory:", RAMPRUSH_SOURCE_ASSETS, [] { return GameBuild(); }, true, false});
    std::string error;
    if (!session.Prepare(error) || !LevelChecker::BootToMenu(session, GameSession::kFrameSeconds)) {
        state.SkipWithError(("the game did not boot: " + error).c_str());
        return;
    }
    S_AllLevels::Instance()->SetPP_CurrentLevelNumber(static_cast<int>(state.range(0)));
    LoadingManager::Instance->LoadScene(BuildIndex::kGameplay, false, false, false);
    StuntCar* car = nullptr;
    for (int i = 0; i < kStartFrameLimit && !car; ++i) {
        session.Frame();
        StuntCar* candidate = Gameplay::Instance ? Gameplay::Instance->playerCar.Get() : nullptr;
        if (candidate && Level::Instance && !candidate->Body().IsKinematic()) car = candidate;
    }
    if (!car) {
        state.SkipWithError("the countdown never released the car");
        return;
    }
    car->SetAutopilot(std::make_shared<Autopilot>(Level::Instance->route));
    for (auto _ : state) {
        session.Frame();
    }
}

}  // namespace

// 25 s of driving: the autopilot finishes none of the levels sooner.
BENCHMARK(LevelRunFrame)->Arg(0)->Arg(11)->Iterations(60 * 25)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
