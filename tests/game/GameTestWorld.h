#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"

namespace game_testing {

/// A world with a saved-progress store in a fresh temporary folder, removed afterwards.
class GameTestWorld : public ::testing::Test {
protected:
    GameTestWorld() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::temp_directory_path() /
                 ("ti-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        OpenStore();
    }
    ~GameTestWorld() override {
        world.reset();
        store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// (Re)opens the store file and a new world that finds it, as a restart of the app does.
    void OpenStore() {
        world.reset();
        store.reset();
        store = engine::KeyValueStore::Open(folder / engine::KeyValueStore::kFileName).store;
        world = std::make_unique<engine::World>(7);
        world->Provide<engine::KeyValueStore>(store.get());
    }

    engine::Object& Make(const std::string& name) { return world->scenes().active().CreateObject(name); }

    std::filesystem::path folder;
    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::World> world;
};

}  // namespace game_testing
