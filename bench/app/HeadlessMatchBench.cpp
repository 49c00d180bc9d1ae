#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A match that has not ended after this much game time has hung; the benchmark reports it.
constexpr float kMaxMatchSeconds = 600.0f;

/// One whole headless match as `tumble-isles --headless` plays it, from the boot scene to the load of
/// the level that follows: the home screen, the countdown, the fight, the revive offer, the results
/// screen and its ad. Making the runtime and booting are left out of the time; so is removing the
/// data folder.
void HeadlessMatch(benchmark::State& state) {
    const auto seed = static_cast<std::uint64_t>(state.range(0));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ti-bench-match-" + std::to_string(getpid()));
    std::int64_t frames = 0;
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        app::RuntimeConfig config;
        config.seed = seed;
        config.dataFolder = folder;
        auto runtime = std::make_unique<app::GameRuntime>(config);
        std::string error;
        if (!runtime->Boot("Boot", error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        engine::World& world = runtime->world();
        auto autopilot = std::make_unique<app::Autopilot>(world, seed ^ 0x5eedu);
        const int firstFrame = world.time().frameCount;
        const float firstTime = world.time().time;
        state.ResumeTiming();

        while (autopilot->matches().empty() && world.time().time - firstTime < kMaxMatchSeconds) {
            autopilot->Drive();
            world.Tick(kFrameSeconds);
        }

        state.PauseTiming();
        const bool ended = !autopilot->matches().empty();
        frames += world.time().frameCount - firstFrame;
        gameSeconds += static_cast<double>(world.time().time - firstTime);
        autopilot.reset();
        runtime.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        state.ResumeTiming();
        if (!ended) {
            state.SkipWithError("the match did not end");
            break;
        }
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

// Seeds give matches of different lengths and outcomes; each repeats the same match exactly.
BENCHMARK(HeadlessMatch)->Arg(1)->Arg(2)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
