// One engine tick of a world with one car on 196 ground tiles: the kit's car against the
// game's StuntCar built from the same car file (six in-air probes, sound-setting step, loose
// wheels, body model), to show what the game's layer costs per physics step. The stunt car's
// run reports `over_kit`, its step's CPU time over the kit car's (run before it), and
// `goal_ratio`, that over the goal of 1.2 (below 1 is within it).
#include <benchmark/benchmark.h>

#include <time.h>

#include <memory>
#include <string>

#include "platform/assets/AssetPaths.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/vehicle_kit/CarAssembly.hpp"
#include "platform/vehicle_kit/CarController.hpp"
#include "platform/vehicle_kit/CarTemplate.hpp"
#include "vehicle/StuntCar.hpp"

using namespace rr;

namespace {

constexpr int kGrid = 14;
constexpr float kTile = 20.0f;
constexpr int kWarmUpSteps = 150;
constexpr double kStepGoal = 1.2;  // the stunt car's step at most this many times the kit car's

double kitStepSeconds = 0.0;  // CPU seconds a kit car's step took, once its bench has run

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::shared_ptr<const CarTemplate> Rookie() {
    static auto car = [] {
        AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
        return CarTemplate::Load("cars/rookie.json");
    }();
    return car;
}

void CarWorldStep(benchmark::State& state, bool stunt) {
    World world;
    world.SetPhysics(std::make_unique<PhysicsWorld>());
    Scene& scene = world.CreateScene("track");
    const float half = kGrid * kTile * 0.5f;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            SceneObject& tile = scene.CreateObject("Tile");
            tile.SetPosition({i * kTile - half + kTile * 0.5f, -0.5f, j * kTile - half + kTile * 0.5f});
            tile.AddComponent<BoxCollider>(glm::vec3(kTile, 1.0f, kTile));
        }
    }
    const Template car = stunt ? StuntCar::MakeTemplate(Rookie()) : CarAssembly::MakeTemplate(Rookie());
    SceneObject& object = world.Instantiate(car, glm::vec3(0, 0.05f, 30), glm::quat(1, 0, 0, 0));
    auto* controller = object.GetComponent<CarController>();
    controller->HoldInputs({0.6f, 0.0f, 0.4f, 0.0f, 0.0f});  // round and round on the tiles
    controller->maxSpeed = 150.0f;
    for (int i = 0; i < kWarmUpSteps; ++i) world.Tick(Clock::kFixedDelta);
    const double start = ThreadCpuSeconds();
    for (auto _ : state) world.Tick(Clock::kFixedDelta);
    const double perStep = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
    state.counters["speed_kmh"] = controller->speed;
    if (!stunt) kitStepSeconds = perStep;
    if (stunt && kitStepSeconds > 0.0) {
        state.counters["over_kit"] = perStep / kitStepSeconds;
        state.counters["goal_ratio"] = perStep / kitStepSeconds / kStepGoal;
    }
}

void BM_KitCarWorldStep(benchmark::State& state) { CarWorldStep(state, false); }
void BM_StuntCarWorldStep(benchmark::State& state) { CarWorldStep(state, true); }

}  // namespace

BENCHMARK(BM_KitCarWorldStep);
BENCHMARK(BM_StuntCarWorldStep);
BENCHMARK_MAIN();
