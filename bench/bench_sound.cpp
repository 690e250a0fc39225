// The sound's cost in a driving level of the current edition. `SyncOnGameThread` is what the
// desktop frame pays: reading the world's sources and handing them to the mixer.
// `MixOneSecond` is the sound thread's work for one second of sound (`realtime_x`: seconds
// of sound mixed per second of wall clock). Headless runs without --audio-out do neither.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameSession.hpp"
#include "desktop/SoundGather.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/core/Operations.hpp"
#include "platform/sound/SoundMixer.hpp"
#include "scenes/GameBuild.hpp"

using namespace rr;

namespace {

// A session driving level 1 at full throttle, its engine and music playing.
GameSession* DrivingSession() {
    static GameSession* session = [] {
        EngineState::Current().Reset();
        auto* s = new GameSession({"ramprush", ":memory:", RAMPRUSH_SOURCE_ASSETS, [] { return GameBuild(); }, true, false});
        std::string error;
        if (!s->Prepare(error)) return static_cast<GameSession*>(nullptr);
        s->Frames(180);
        Operations::Call("LoadingManager.LoadScene", {3, false, false, false});
        s->Frames(900);
        return s;
    }();
    return session;
}

// The driving session and an open mixer, or false with the state told why.
bool ReadyToMix(benchmark::State& state, SoundMixer& mixer) {
    if (!DrivingSession()) {
        state.SkipWithError("the game could not start");
        return false;
    }
    std::string note;
    if (!mixer.Open(false, note)) {
        state.SkipWithError(note.c_str());
        return false;
    }
    return true;
}

void SyncOnGameThread(benchmark::State& state) {
    SoundMixer mixer;
    if (!ReadyToMix(state, mixer)) return;
    SoundGather gather;
    // The first gather brings the level's clips in (synthesis, loudness), which the window
    // does in the background; left in, it alone would be the measure.
    mixer.Submit(gather.Gather(MixSnapshot::Driving));
    size_t voices = 0;
    for (auto _ : state) {
        MixScene scene = gather.Gather(MixSnapshot::Driving);
        voices = scene.voices.size();
        mixer.Submit(std::move(scene));
    }
    state.counters["voices"] = double(voices);
}
BENCHMARK(SyncOnGameThread)->Unit(benchmark::kMicrosecond);

void MixOneSecond(benchmark::State& state) {
    SoundMixer mixer;
    if (!ReadyToMix(state, mixer)) return;
    SoundGather gather;
    mixer.Submit(gather.Gather(MixSnapshot::Driving));
    std::vector<float> out(2 * 1024);
    double seconds = 0.0;
    for (auto _ : state) {
        for (int done = 0; done < SoundMixer::kRate; done += 1024) mixer.Render(out.data(), 1024);
        seconds += 1024.0 * 47 / SoundMixer::kRate;
    }
    state.counters["realtime_x"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(MixOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
