#include "platform/store/PreferenceStore.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using rr::PreferenceStore;

// A store on a real file in a fresh temp folder, removed when the benchmark ends.
class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rr-bench-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
        folder_ = pattern;
        PreferenceStore::Open((folder_ / "prefs.db").string());
    }
    ~TempStore() {
        PreferenceStore::Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

void BM_CachedRead(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 200; ++i) PreferenceStore::SetInt("level" + std::to_string(i) + "_stars", i % 4);
    PreferenceStore::SetInt("coins", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(PreferenceStore::GetInt("coins"));
}
BENCHMARK(BM_CachedRead);

void BM_ChangedWrite(benchmark::State& state) {
    TempStore store;
    int value = 0;
    for (auto _ : state) {
        value ^= 1;
        PreferenceStore::SetInt("coins", value);
    }
}
BENCHMARK(BM_ChangedWrite);

void BM_UnchangedWrite(benchmark::State& state) {
    TempStore store;
    PreferenceStore::SetInt("coins", 1250);
    for (auto _ : state) PreferenceStore::SetInt("coins", 1250);
}
BENCHMARK(BM_UnchangedWrite);

}  // namespace

BENCHMARK_MAIN();
