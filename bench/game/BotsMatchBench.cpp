// How much game time the headless runtime simulates per second of CPU with bots fighting: a real level
// with its 12 bots, and a fenced stress arena whose size grows with the number of bots (so each bot has
// the same room), from 12 to 100 bots. Counters: game_s_per_cpu_s (the headline), bot_s_per_cpu_s (flat
// when the cost grows linearly with the bots), path_requests (answered per game second), standing (bots
// still on the arena at the end of the measured span), touching_per_bot and narrowphase_per_bot (pairs
// touching and pairs in the narrowphase per bot and frame: how crowded the play is).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/GameRuntime.h"
#include "characters/BotCharacter.h"
#include "control/BotsSpawner.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavPathFinder.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Game time measured per iteration, after every bot has come in.
constexpr int kMeasuredFrames = 10 * 60;
/// Longest wait for the bots to come in before the measured span.
constexpr int kMaxWarmUpFrames = 40 * 60;
constexpr std::string_view kStressArena = "StressArena";
constexpr float kRoomPerBot = 2.6f;

std::string Number(float v) {
    return std::to_string(v);
}

/// A square floor with a closed fence round it over the hole, `bots` spawn points on a grid and as many
/// bots, plus the managers (colours) and the spawner the levels use.
std::string StressArenaText(int bots) {
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bots))));
    const float side = kRoomPerBot * static_cast<float>(perRow) + 2.0f;
    const float half = side * 0.5f;
    std::string text = R"({"objects": [
 {"name": "Main Camera", "components": [{"type": "Camera"}]},
 {"prefab": "level/Managers"},
 {"prefab": "level/BotsSpawner", "overrides": {"": {"BotsSpawner": {"config": "@/Managers#Config", "profile": "@/Managers#Profile"}}}},
 {"name": "Floor", "layer": "Arena", "transform": {"position": [0, -0.5, 0]},
  "components": [{"type": "BoxCollider", "size": [)" +
                       Number(side) + ", 1, " + Number(side) + R"(], "friction": 0.4}]},
 {"name": "Hole", "tag": "Hole", "transform": {"position": [0, -3.6, 0]},
  "components": [{"type": "BoxCollider", "isTrigger": true, "size": [400, 4, 400]}]})";
    for (int k = 0; k < 4; ++k) {
        const bool alongX = k < 2;
        const float offset = (k % 2 == 0 ? 1.0f : -1.0f) * (half - 0.12f);
        const std::string at = alongX ? "0, 0.275, " + Number(offset) : Number(offset) + ", 0.275, 0";
        text += ",\n {\"name\": \"Fence" + std::to_string(k) +
                "\", \"tag\": \"Fence\", \"transform\": {\"position\": [" + at + "], \"rotation\": [0, " +
                (alongX ? "0" : "90") + ", 0]}, \"components\": [{\"type\": \"BoxCollider\", \"size\": [" +
                Number(side) + ", 0.55, 0.18], \"friction\": 0}, {\"type\": \"Fence\"}]}";
    }
    for (int i = 0; i < bots; ++i) {
        const float x = -half + 1.0f + kRoomPerBot * (static_cast<float>(i % perRow) + 0.5f);
        const float z = -half + 1.0f + kRoomPerBot * (static_cast<float>(i / perRow) + 0.5f);
        text += ",\n {\"name\": \"SpawnPoint" + std::to_string(i) + "\", \"transform\": {\"position\": [" +
                Number(x) + ", 0.05, " + Number(z) + "]}, \"components\": [{\"type\": \"SpawnPoint\"}]}";
        text += ",\n {\"name\": \"Bot" + std::to_string(i) + "\", \"prefab\": \"Bot\"}";
    }
    return text + "]}";
}

/// The runtime the headless game uses, with the stress arena added to its scenes; loads a scene, brings the
/// bots in and lets them move, and plays on frame by frame while counting the paths the bots receive.
class BotsMatch {
public:
    BotsMatch(std::string_view scene, int stressBots)
        : prefabs_(folder_, registry_), loader_(folder_, registry_, prefabs_) {
        static std::atomic<int> counter{0};
        data_ = std::filesystem::temp_directory_path() /
                ("ti-bench-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        app::RegisterAllComponents(registry_);
        app::RuntimeConfig config;
        config.seed = 7;
        config.dataFolder = data_;
        runtime_ = std::make_unique<app::GameRuntime>(config);
        stressText_ = StressArenaText(stressBots);
        world().scenes().SetLoader(
            [this](engine::Scene& s, std::string_view name, std::string& error) {
                return name == kStressArena ? loader_.LoadText(s, stressText_, "StressArena.json", error)
                                            : loader_.Load(s, name, error);
            },
            [this](std::string_view name) { return name == kStressArena || loader_.Exists(name); });
        std::string error;
        if (!world().scenes().LoadSceneNow(scene, &error)) {
            error_ = error;
            return;
        }
        world().Tick(kFrame);
        spawner_ = world().FindComponent<control::BotsSpawner>(true);
        if (spawner_ == nullptr) {
            error_ = "no BotsSpawner";
            return;
        }
        for (const auto& bot : spawner_->bots)
            finders_.push_back(bot ? bot->object().GetComponent<engine::NavPathFinder>() : nullptr);
        lastCorners_.resize(finders_.size());
        spawner_->SpawnBots();
        spawner_->LetBotsMove();
        for (int i = 0; i < kMaxWarmUpFrames && spawner_->activeBots.size() < spawner_->bots.size(); ++i)
            Frame();
    }
    ~BotsMatch() {
        runtime_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    const std::string& error() const { return error_; }
    int bots() const { return static_cast<int>(finders_.size()); }
    std::int64_t paths() const { return paths_; }
    int standing() const {
        int n = 0;
        for (const auto& bot : spawner_->bots)
            n += bot && bot->alive() ? 1 : 0;
        return n;
    }

    /// Pairs touching and pairs in the narrowphase, summed over the frames played.
    double touching() const { return touching_; }
    double narrowphase() const { return narrowphase_; }

    void Frame() {
        world().Tick(kFrame);
        if (const auto* physics = world().FindSystem<engine::PhysicsSystem>()) {
            touching_ += physics->touchingPairCount();
            narrowphase_ += physics->narrowphasePairCount();
        }
        for (std::size_t i = 0; i < finders_.size(); ++i) {
            const engine::NavPathFinder* finder = finders_[i];
            if (finder != nullptr && finder->lastPath().corners != lastCorners_[i]) {
                lastCorners_[i] = finder->lastPath().corners;
                ++paths_;
            }
        }
    }

private:
    engine::World& world() { return runtime_->world(); }

    engine::ComponentRegistry registry_;
    engine::AssetFolder folder_;
    engine::PrefabLibrary prefabs_;
    engine::SceneLoader loader_;
    std::string stressText_;
    std::filesystem::path data_;
    // Last, so that its world goes before the loader it calls.
    std::unique_ptr<app::GameRuntime> runtime_;
    control::BotsSpawner* spawner_ = nullptr;
    std::vector<const engine::NavPathFinder*> finders_;
    std::vector<std::vector<engine::Vec3>> lastCorners_;
    std::int64_t paths_ = 0;
    double touching_ = 0.0;
    double narrowphase_ = 0.0;
    std::string error_;
};

void RunMatch(benchmark::State& state, std::string_view scene, int stressBots) {
    double gameSeconds = 0.0;
    double botSeconds = 0.0;
    double paths = 0.0;
    double standing = 0.0;
    double touching = 0.0;
    double narrowphase = 0.0;
    int bots = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto match = std::make_unique<BotsMatch>(scene, stressBots);
        if (!match->error().empty()) {
            state.SkipWithError(match->error().c_str());
            break;
        }
        const std::int64_t pathsBefore = match->paths();
        const double touchingBefore = match->touching();
        const double narrowBefore = match->narrowphase();
        state.ResumeTiming();
        for (int frame = 0; frame < kMeasuredFrames; ++frame)
            match->Frame();
        state.PauseTiming();
        bots = match->bots();
        gameSeconds += kMeasuredFrames * kFrame;
        botSeconds += static_cast<double>(bots) * kMeasuredFrames * kFrame;
        paths += static_cast<double>(match->paths() - pathsBefore);
        standing += match->standing();
        touching += (match->touching() - touchingBefore) / kMeasuredFrames;
        narrowphase += (match->narrowphase() - narrowBefore) / kMeasuredFrames;
        match.reset();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bots"] = bots;
    state.counters["game_s_per_cpu_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["bot_s_per_cpu_s"] = benchmark::Counter(botSeconds, benchmark::Counter::kIsRate);
    state.counters["path_requests"] = gameSeconds > 0.0 ? paths / gameSeconds : 0.0;
    state.counters["standing"] = iterations > 0.0 ? standing / iterations : 0.0;
    const double botFrames = iterations * static_cast<double>(std::max(bots, 1));
    state.counters["touching_per_bot"] = iterations > 0.0 ? touching / botFrames : 0.0;
    state.counters["narrowphase_per_bot"] = iterations > 0.0 ? narrowphase / botFrames : 0.0;
}

void BM_Level11With12Bots(benchmark::State& state) {
    RunMatch(state, "Level11_CITY_01", 0);
}
BENCHMARK(BM_Level11With12Bots)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StressArena(benchmark::State& state) {
    RunMatch(state, kStressArena, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_StressArena)->Arg(12)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
