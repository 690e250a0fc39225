// The menu's costs: a whole visit of the menu scene (the loader's untimed load, building
// the panels, the garage's showroom cars and the level list, the main menu's refresh) and a
// rebuild of the level list alone, in the real game booted headless on an in-memory save.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdServices.hpp"
#include "ads/AdsManager.hpp"
#include "loading/BuildIndex.hpp"
#include "loading/LoadingDetails.hpp"
#include "loading/LoadingManager.hpp"
#include "menus/LevelsPanel.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/World.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/ui/Input.hpp"
#include "scenes/GameBuild.hpp"

using namespace rr;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 600;

bool AtMenu(const World& world) {
    return world.SceneByBuildIndex(BuildIndex::kMainMenu) && !world.SceneByBuildIndex(BuildIndex::kLoading);
}

void Tick(World& world) {
    world.Tick(kFrame);
    Input::BeginFrame();
}

// The game at its menu, the privacy notice accepted so the menu itself is in view.
std::unique_ptr<World> BootToMenu() {
    EngineState::Current().Reset();
    PreferenceStore::Open(":memory:");
    PreferenceStore::SetInt("privacyPolicy", 1);
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    AdServices::InstallSimulated();
    auto world = std::make_unique<World>(GameBuild());
    world->LoadSceneAsync(BuildIndex::kLoading, LoadMode::Single);
    for (int i = 0; i < kFrameLimit && !AtMenu(*world); ++i) Tick(*world);
    return world;
}

void BM_MenuVisit(benchmark::State& state) {
    auto world = BootToMenu();
    if (!AtMenu(*world)) {
        state.SkipWithError("the game did not reach its menu");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        LoadingManager::Instance->LoadScene(BuildIndex::kMainMenu, false, false, false);
        int i = 0;
        for (; i < kFrameLimit && world->SceneByBuildIndex(BuildIndex::kLoading) == nullptr; ++i) Tick(*world);
        for (; i < kFrameLimit && !AtMenu(*world); ++i) Tick(*world);
        frames += i;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    world.reset();
    PreferenceStore::Close();
}
BENCHMARK(BM_MenuVisit)->Unit(benchmark::kMillisecond);

void BM_LevelListRebuild(benchmark::State& state) {
    auto world = BootToMenu();
    if (!LevelsPanel::Instance) {
        state.SkipWithError("the menu has no level list");
        return;
    }
    for (auto _ : state) {
        LevelsPanel::Instance->UpdatePanel();
        Tick(*world);  // the old buttons go at the end of the frame
    }
    world.reset();
    PreferenceStore::Close();
}
BENCHMARK(BM_LevelListRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
