#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

// Each set is its own synced transaction, so this measures the disk's sync rate as much as the code.
std::filesystem::path FreshPath(const char* name) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ti-store-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path.string() + suffix);
    return path;
}

void BM_SetInt(benchmark::State& state) {
    auto opened = engine::KeyValueStore::Open(FreshPath("ints.db"));
    std::int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.store->SetInt("VICTORIES", ++i));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->UseRealTime();

void BM_SetString64Keys(benchmark::State& state) {
    auto opened = engine::KeyValueStore::Open(FreshPath("strings.db"));
    std::int32_t i = 0;
    for (auto _ : state) {
        ++i;
        // A new value each time: a set that changes nothing commits without a sync.
        benchmark::DoNotOptimize(
            opened.store->SetString("LEVEL_" + std::to_string(i % 64) + "_T", std::to_string(i)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString64Keys)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    auto opened = engine::KeyValueStore::Open(FreshPath("reads.db"));
    opened.store->SetInt("CUR_LEVEL", 7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(opened.store->GetInt("CUR_LEVEL"));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

}  // namespace
