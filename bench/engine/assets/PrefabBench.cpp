/*
 * Times how the asset code turns JSON into live objects, once from a prefab file and once from
 * scene text held in memory. MakeAssets writes the prefab to a temporary folder, and both
 * benchmarks register Mover before they build anything from JSON that names it. References between
 * objects are part of the input, so their cost is in the figures. Each iteration fills a new
 * world, whose creation and destruction are timed as well.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {

class Mover : public engine::Component {
public:
    float speed = 1.0f;
    engine::Vec3 direction{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Object> target;
    // These strings are the keys used in the JSON of MakeAssets and BM_LoadScene, so a renamed
    // field must change there too.
    void Fields(engine::FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("direction", direction);
        v.Field("target", target);
    }
};

/// A temporary asset folder with one prefab of 5 objects, each with a component that references the root.
std::filesystem::path MakeAssets() {
    const auto root = std::filesystem::temp_directory_path() / "ti_assets_bench";
    std::filesystem::create_directories(root / "prefabs");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // folder is returned.
    std::ofstream(root / "prefabs" / "Unit.json") << R"({"name": "Unit",
        "components": [{"type": "Mover", "speed": 2, "target": "@/"}],
        "children": [
            {"name": "A", "components": [{"type": "Mover", "target": "@/B"}]},
            {"name": "B", "components": [{"type": "Mover", "target": "@/A", "direction": [1, 0, 0]}]},
            {"name": "C", "children": [{"name": "D", "components": [{"type": "Mover", "target": "@."}]}]}]})";
    return root;
}

// 100 prefab instances of 5 objects per iteration, parse cached: the cost of building objects.
void BM_InstantiatePrefab(benchmark::State& state) {
    engine::ComponentRegistry registry;
    registry.Register<Mover>("Mover");
    engine::PrefabLibrary library(engine::AssetFolder(MakeAssets()), registry);
    for (auto _ : state) {
        engine::World world;
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(library.Instantiate(world.scenes().active(), "Unit"));
    }
    // Items are prefab instances, not objects: 100 per iteration stand for 500 objects.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiatePrefab)->Unit(benchmark::kMillisecond);

// A scene of 1,000 objects with a component each, parsed and built from text.
void BM_LoadScene(benchmark::State& state) {
    engine::ComponentRegistry registry;
    registry.Register<Mover>("Mover");
    const engine::AssetFolder folder(MakeAssets());
    engine::PrefabLibrary library(folder, registry);
    engine::SceneLoader loader(folder, registry, library);
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 1000; ++i) {
        // Object 0 gets no leading comma, so the array stays valid JSON. Every target names O0,
        // which makes O0 refer to itself.
        text +=
            (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) +
            R"(", "transform": {"position": [1, 2, 3]}, "components": [{"type": "Mover", "target": "@/O0"}]})";
    }
    text += "]}";
    for (auto _ : state) {
        engine::World world;
        std::string error;
        benchmark::DoNotOptimize(loader.LoadText(world.scenes().active(), text, "bench", error));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
