// How long the game's sounds take to synthesise: a two-minute song, and a car's engine loop.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/assets/AssetPaths.hpp"
#include "platform/assets/Assets.hpp"
#include "platform/sound/ClipSynth.hpp"
#include "platform/sound/SongRecipe.hpp"

using namespace rr;

namespace {

// The asset root is set first because `file` is a path inside the asset folder, such as
// music/menu_theme.json. The parsed JSON stays in a local until ToClip has returned, so the
// reader's source outlives its use.
ClipRecipe Song(const char* file) {
    AssetPaths::SetRoot(RAMPRUSH_SOURCE_ASSETS);
    const nlohmann::json json = Assets::ReadJsonFile(file);
    JsonReader reader(json, file);
    return SongRecipe::FromJson(reader).ToClip();
}

void SynthesiseSong(benchmark::State& state, const char* file) {
    // Read and parsed before the loop, so file access stays out of the measured time.
    const ClipRecipe recipe = Song(file);
    for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::Render(recipe));
    state.counters["song_s"] = recipe.TotalLength();
}
BENCHMARK_CAPTURE(SynthesiseSong, menu, "music/menu_theme.json")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(SynthesiseSong, drive, "music/drive_track_2.json")->Unit(benchmark::kMillisecond)->Iterations(2);

void SynthesiseEngineLoop(benchmark::State& state) {
    // One second at 900 rpm is 15 whole turns of the engine (900 / 60). The recipe is built once,
    // outside the timed loop.
    const nlohmann::json json = {{"length", 1.0}, {"loop", true},
                                 {"layers", {{{"type", "engine"}, {"engine", {{"rpm", 900}, {"cylinders", 8}}}}}}};
    const ClipRecipe recipe = ClipRecipe::FromJson(json);
    for (auto _ : state) benchmark::DoNotOptimize(ClipSynth::Render(recipe));
}
BENCHMARK(SynthesiseEngineLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
