#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/text/FontAtlas.h"

namespace engine {
class KeyValueStore;
class InputSystem;
}  // namespace engine

namespace app {

/// What a runtime is made of for one run; the app fills it from the command line, tests by hand.
struct RuntimeConfig {
    std::uint64_t seed = 1;
    bool verbose = false;
    /// Where progress and analytics files live; empty: the user's data folder.
    std::filesystem::path dataFolder;
    /// Scenes, prefabs and resources for every reader; empty: the folder next to the executable.
    std::filesystem::path assetsFolder;
    /// The text's font file; the app finds it through fontconfig (engine::FontLookup).
    std::string fontFile = std::string(engine::FontAtlas::kDefaultFontPath);
    engine::platform::PlatformSettings platform;
};

/// The composition root: a world with every system in frame order and every service the game reaches
/// (store, device services, text, assets). Window and headless mode and the end-to-end tests share it;
/// the window and the renderer are added on top by the window mode only.
class GameRuntime {
public:
    explicit GameRuntime(const RuntimeConfig& config);
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;
    ~GameRuntime();

    /// Loads the first scene at once; false with a message naming the file and the path on failure.
    bool Boot(std::string_view sceneName, std::string& outError);

    /// Writes what waits in memory: the analytics buffers to their journals, the store's log into its
    /// file. Runs by itself when the world is paused.
    void FlushToDisk();
    /// Ends the run as quitting the app does: the scenes go (their components' last calls included),
    /// then the device services, which write their journals; the store closes last. Once; the
    /// destructor calls it too. Nothing but the destructor may follow.
    void Shutdown();

    engine::World& world() { return *world_; }
    engine::InputSystem& input() { return *input_; }
    engine::KeyValueStore& store() { return *store_; }
    const engine::ComponentRegistry& registry() const { return registry_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

private:
    void AddSystems();
    void ProvideServices(const RuntimeConfig& config);

    std::filesystem::path dataFolder_;
    engine::ComponentRegistry registry_;
    /// The readers' default folder before this runtime named its own; given back when it goes.
    std::filesystem::path previousAssetsRoot_;
    engine::AssetFolder assets_;
    engine::PrefabLibrary prefabs_;
    engine::SceneLoader loader_;
    std::unique_ptr<engine::KeyValueStore> store_;
    // Last, so that it goes first: components may still reach the services above while they are destroyed.
    std::unique_ptr<engine::World> world_;
    engine::InputSystem* input_ = nullptr;
};

/// Every component type the scenes may name: the runtime's and the game's.
void RegisterAllComponents(engine::ComponentRegistry& registry);

}  // namespace app
