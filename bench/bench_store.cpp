#include "platform/store/PreferenceStore.hpp"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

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
        PreferenceStore::Open(File());
    }
    std::string File() const { return (folder_ / "prefs.db").string(); }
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

// A save of `keys` keys, closed: a player's whole profile is about 120 (stars of every
// level, owned cars, volumes, the controls), then filler keys as a tampered save might hold.
void FillSave(int keys) {
    PreferenceStore::Batch all;
    PreferenceStore::SetInt("cash", 123456);
    PreferenceStore::SetString("PrivacyPolicy", "yes");
    for (int i = 0; i + 2 < keys; ++i) {
        const std::string key = i < 120 ? "StarsEarned" + std::to_string(i) : "filler" + std::to_string(i);
        if (i % 3 == 0)
            PreferenceStore::SetString(key, "controls_" + std::to_string(i));
        else
            PreferenceStore::SetInt(key, i);
    }
}

// The whole start: opening checks the file (integrity check, page count) and loads it.
void BM_OpenSave(benchmark::State& state) {
    TempStore store;
    FillSave(static_cast<int>(state.range(0)));
    PreferenceStore::Close();
    for (auto _ : state) {
        PreferenceStore::Open(store.File());
        benchmark::DoNotOptimize(PreferenceStore::GetInt("cash"));
        PreferenceStore::Close();
    }
}
BENCHMARK(BM_OpenSave)->Arg(120)->Arg(100000)->Unit(benchmark::kMillisecond);

// One check alone on a fresh connection: 0 the quick check, 1 the full integrity check.
void BM_CheckSave(benchmark::State& state) {
    TempStore store;
    FillSave(static_cast<int>(state.range(0)));
    PreferenceStore::Close();
    const char* pragma = state.range(1) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(store.File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_CheckSave)->Args({120, 0})->Args({120, 1})->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
