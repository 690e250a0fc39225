// The scenario runner's own costs in the real game booted headless on an in-memory save:
// one `state` with many saved keys, and `until` waiting at the menu against `wait`.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/GameSession.hpp"
#include "app/ScenarioRunner.hpp"
#include "platform/core/EngineState.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "scenes/GameBuild.hpp"

using namespace rr;

namespace {

struct Run {
    Run() {
        EngineState::Current().Reset();
        std::string error;
        if (!session.Prepare(error)) throw std::runtime_error(error);
        session.Boot();
    }
    int Line(const std::string& line) {
        std::istringstream in(line + "\n");
        return runner.Run(in);
    }
    GameSession session{SessionOptions{"", std::string(":memory:"), std::string(RAMPRUSH_SOURCE_ASSETS), GameBuild, true}};
    std::ostringstream out, err;
    ScenarioRunner runner{session, out, err};
};

void BM_StateWithSavedKeys(benchmark::State& state) {
    Run run;
    for (int i = 0; i < state.range(0); ++i) PreferenceStore::SetInt("key" + std::to_string(i), i);
    for (auto _ : state) {
        run.out.str("");
        run.Line("state");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StateWithSavedKeys)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();

// Ten seconds at the menu, waited for a field that never holds or simply waited.
void BM_MenuSeconds(benchmark::State& state) {
    Run run;
    const std::string line = state.range(0) ? "until 10 prefs.never 1" : "wait 10";
    for (auto _ : state) run.Line(line);
    state.SetLabel(state.range(0) ? "until" : "wait");
}
BENCHMARK(BM_MenuSeconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
