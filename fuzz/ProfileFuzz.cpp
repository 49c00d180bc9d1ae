// Opening a profile: any bytes as the store's database file, then every value the profile reads.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzTarget.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/Profile.h"

namespace {

// The process id keeps fuzzers running side by side out of each other's files; the path is worked
// out once per process.
std::filesystem::path Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ti-fuzz-profile-" + std::to_string(getpid()));
    return folder;
}

// The values are discarded: what matters is that each read returns, whatever the database held.
void ReadEverything(game::Profile& profile) {
    (void)profile.currentLevelIndex();
    (void)profile.maxLevelIndex();
    (void)profile.completedLevelsTotal();
    (void)profile.victoriesTotal();
    (void)profile.levelsPool();
    (void)profile.arenasLoop();
    (void)profile.activeEnvironment();
    (void)profile.previousRank();
    (void)profile.previousRankLevel();
    (void)profile.playerName();
    (void)profile.playerColor();
    (void)profile.rank();
    (void)profile.rankLevel();
    (void)profile.GetLastLevels();
    (void)profile.GetLevelsTotalAt("Level01_ARENA");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = Folder();
    // Clears whatever an interrupted run left, so each input starts from its own bytes alone.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / engine::KeyValueStore::kFileName;
    // The temporary stream closes at the end of the statement, so the bytes are on file before
    // Open reads them.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto opened = engine::KeyValueStore::Open(file);
    // Any bytes at all must still yield a store.
    if (opened.store == nullptr)
        __builtin_trap();
    {
        engine::World world(1);
        world.log().SetEnabled(false);
        // The world gets a raw pointer, so the inner block ends the world before the store is
        // reset. The store is provided before EndCreation closes the batch and lets the profile
        // wake.
        world.Provide(opened.store.get());
        world.BeginCreation();
        engine::Object& holder = world.scenes().active().CreateObject("Profile", nullptr);
        auto* profile = holder.AddComponent<game::Profile>();
        world.EndCreation();
        ReadEverything(*profile);
    }
    opened.store.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
