// Scenes and prefabs: the first byte chooses which; the rest is the file. Loaded with every component
// type of the game, against the game's own prefabs, inside a creation batch that never closes: this is
// about reading files, so no component wakes.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "app/GameRuntime.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace {

struct Fixture {
    engine::ComponentRegistry registry;
    std::filesystem::path folder;

    Fixture() {
        app::RegisterAllComponents(registry);
        // The game's prefabs and a slot for the one under test, in a folder of this process.
        folder = std::filesystem::temp_directory_path() / ("ti-fuzz-scene-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy(std::filesystem::path(TI_FUZZ_ASSETS_DIR) / "prefabs", folder / "prefabs",
                              std::filesystem::copy_options::recursive);
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Fixture& fixture = Shared();
    const bool asPrefab = (data[0] & 1u) != 0;
    const std::string_view text = fuzz::AsText(data + 1, size - 1);

    engine::AssetFolder assets(asPrefab ? fixture.folder : std::filesystem::path(TI_FUZZ_ASSETS_DIR));
    engine::PrefabLibrary prefabs(assets, fixture.registry);
    engine::SceneLoader loader(assets, fixture.registry, prefabs);
    engine::World world(1);
    world.log().SetEnabled(false);
    loader.Install(world);
    world.BeginCreation();
    std::string error;
    bool loaded = false;
    if (asPrefab) {
        std::ofstream(fixture.folder / "prefabs" / "Fuzz.json", std::ios::binary) << text;
        loaded = prefabs.Instantiate(world.scenes().active(), "Fuzz", nullptr, &error) != nullptr;
    } else {
        loaded = loader.LoadText(world.scenes().active(), text, "scenes/Fuzz.json", error);
    }
    // A file that does not load says why.
    if (!loaded && error.empty())
        __builtin_trap();
    return 0;
}
