// What the garage costs: building the showroom (one display car per catalog car, the
// turntable, the lights and the panels), and one menu frame with it on show, the orbit
// camera easing round the car and a spark burst running.
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/SoundManager.hpp"
#include "menus/GaragePanel.hpp"
#include "platform/assets/AssetPaths.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "scenes/MainMenuScene.hpp"
#include "scenes/SceneDocuments.hpp"

using namespace rr;

namespace {

void Prepare() {
    PreferenceStore::Open(":memory:");
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    SoundManager::MainMenuPresent = [] { return true; };
}

// The whole menu scene, as the garage lives in it.
void BuildShowroom(World& world) {
    static const auto menu = SceneDocuments::Load(SceneDocuments::kMainMenu);
    MainMenuScene::Build(menu, world.CreateScene("garage"));
}

void GarageBuild(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        World world;
        world.SetPhysics(std::make_unique<PhysicsWorld>());
        BuildShowroom(world);
        world.Tick(1.0 / 60);
    }
}
BENCHMARK(GarageBuild)->Unit(benchmark::kMillisecond);

void GarageFrame(benchmark::State& state) {
    Prepare();
    World world;
    world.SetPhysics(std::make_unique<PhysicsWorld>());
    BuildShowroom(world);
    world.Tick(1.0 / 60);
    GaragePanel::Instance->UpdatePanel();
    GaragePanel::Instance->Panel()->SetActive(true);
    int frame = 0;
    for (auto _ : state) {
        // A car switch every second keeps the sparks and the delayed model going.
        if (++frame % 60 == 0) {
            if (GaragePanel::Instance->currentCar == 0)
                GaragePanel::Instance->NextCar();
            else
                GaragePanel::Instance->PreviousCar();
        }
        world.Tick(1.0 / 60);
    }
}
BENCHMARK(GarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
