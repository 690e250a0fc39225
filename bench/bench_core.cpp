// How long one frame of the engine takes with a scene of a typical level's size.
#include <benchmark/benchmark.h>

#include "platform/core/World.hpp"

using namespace rr;

namespace {

struct Spinner : Component {
    float angle = 0;

protected:
    void OnFrame() override { angle += 90.0f * Time::DeltaTime(); }
};

struct Idle : Component {};

struct Mover : Component {
    float x = 0;

protected:
    void OnPhysicsStep() override { x += Time::DeltaTime(); }
};

Routine Blink(SceneObject& light) {
    for (;;) {
        co_await Wait(0.5f);
        light.SetLayer(light.Layer() ^ 1);
    }
}

// 1,000 objects with three components each (one with a frame hook, one with a physics-step
// hook, one idle) and one routine each waiting on a timer.
void FrameTick(benchmark::State& state) {
    World world;
    Scene& scene = world.CreateScene("bench");
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = scene.CreateObject("Prop" + std::to_string(i));
        o.AddComponent<Spinner>();
        o.AddComponent<Mover>();
        Idle& idle = o.AddComponent<Idle>();
        idle.StartRoutine(Blink(o));
    }
    world.Tick(1.0 / 60);
    for (auto _ : state) world.Tick(1.0 / 60);
    state.counters["routines"] = double(world.Routines().Count());
}
BENCHMARK(FrameTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
