// How long the player waits: from the start of a window run to the home screen that can be played
// (first frame and longest later frame reported apart), and the load of each level scene.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameRuntime.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kMaxFrames = 600;
/// Frames watched for the longest one after the first.
constexpr int kWatchedFrames = 120;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

/// A fresh data folder per run, removed afterwards, so every start is a first start.
class DataFolder {
public:
    explicit DataFolder(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("ti-bench-" + tag + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The window mode's start: the window, the runtime, the boot scene, then frames until the home screen's
/// play button can be pressed.
void BM_WindowStartToHome(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::vector<double> totals;
    std::vector<double> firsts;
    std::vector<double> longestLater;
    for (auto _ : state) {
        DataFolder data("start");
        const auto start = Clock::now();
        std::string error;
        auto window = engine::Window::Create({.width = 1280, .height = 720}, &error);
        if (!window) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        app::RuntimeConfig config;
        config.seed = 1;
        config.dataFolder = data.path();
        auto runtime = std::make_unique<app::GameRuntime>(config);
        engine::World& world = runtime->world();
        world.AddSystem<engine::RenderSystem>(*window);
        if (!runtime->Boot("Boot", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        app::Autopilot lookout(world, 1);
        double first = 0.0;
        double later = 0.0;
        double toHome = 0.0;
        bool home = false;
        // On past the home screen's first showing: its opening animation must run smoothly too.
        for (int frame = 0; frame < kMaxFrames && !(home && frame >= kWatchedFrames); ++frame) {
            const auto before = Clock::now();
            world.Tick(kFrameSeconds);
            const double ms = Millis(Clock::now() - before);
            if (frame == 0)
                first = ms;
            else
                later = std::max(later, ms);
            if (!home && lookout.CanPress("Play")) {
                home = true;
                toHome = Millis(Clock::now() - start);
            }
        }
        totals.push_back(toHome);
        firsts.push_back(first);
        longestLater.push_back(later);
        state.PauseTiming();
        runtime.reset();
        window.reset();
        state.ResumeTiming();
        if (!home) {
            state.SkipWithError("the home screen did not show");
            return;
        }
    }
    state.counters["start_to_home_ms"] = Median(totals);
    state.counters["first_frame_ms"] = Median(firsts);
    state.counters["longest_later_frame_ms"] = Median(longestLater);
}
BENCHMARK(BM_WindowStartToHome)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

/// Each of the level scenes loaded in turn in a headless runtime, as the level selector loads them.
void BM_LevelLoad(benchmark::State& state) {
    const std::filesystem::path scenes = std::filesystem::path(TI_ASSETS_DIR) / "scenes";
    std::vector<std::string> levels;
    for (const auto& file : std::filesystem::directory_iterator(scenes)) {
        const std::string stem = file.path().stem().string();
        if (stem.rfind("Level", 0) == 0)
            levels.push_back(stem);
    }
    std::sort(levels.begin(), levels.end());
    DataFolder data("levels");
    app::RuntimeConfig config;
    config.seed = 1;
    config.dataFolder = data.path();
    app::GameRuntime runtime(config);
    std::string error;
    if (!runtime.Boot("Boot", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    runtime.world().Tick(kFrameSeconds);
    std::vector<double> loads;
    for (auto _ : state) {
        for (const std::string& level : levels) {
            const auto before = Clock::now();
            if (!runtime.world().scenes().LoadSceneNow(level, &error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            loads.push_back(Millis(Clock::now() - before));
            state.PauseTiming();
            runtime.world().Tick(kFrameSeconds);
            state.ResumeTiming();
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["median_load_ms"] = Median(loads);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
