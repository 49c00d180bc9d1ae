/*
 * Builds small folder trees on disk and checks which assets folder is chosen for an executable
 * path inside them. The search takes that path and a relative path from the binary's folder to the
 * installed assets, and returns a folder even when none exists. The last test covers the
 * process-wide default root, which it overrides and then clears again.
 */
#include "engine/assets/AssetFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace assets_test {
namespace {

namespace fs = std::filesystem;

// Creates the pair of sub-folders by which a folder is recognised as the game's assets; the files
// inside play no part.
void MakeAssets(const fs::path& folder) {
    fs::create_directories(folder / "scenes");
    fs::create_directories(folder / "resources");
}

TEST(AssetFolderTest, AssetsAreFoundNextToTheExecutableWhereverTheTreeLies) {
    const fs::path root = fs::path(TI_TEST_BINARY_DIR) / "asset_trees";
    // Leftovers of an earlier run could otherwise be found in place of the tree a case expects.
    fs::remove_all(root);
    const fs::path installed = root / "opt" / "game";
    MakeAssets(installed / "share" / "tumble-isles" / "assets");
    const fs::path build = root / "moved" / "build" / "release";
    MakeAssets(build / "assets");
    fs::create_directories(root / "bare" / "bin");
    // A folder called assets without scenes and resources is somebody else's.
    fs::create_directories(root / "decoy" / "bin" / "assets" / "images");

    struct Case {
        const char* name;
        fs::path executable;
        fs::path expected;
    };
    // The executables are never created, so the search has to work from their paths alone. The two
    // build cases lie at different depths, two and three folders below the assets' parent, which
    // makes the search climb.
    const Case cases[] = {
        {"installed tree", installed / "bin" / "tumble-isles",
         installed / "share" / "tumble-isles" / "assets"},
        {"build tree, game", build / "src" / "app" / "tumble-isles", build / "assets"},
        {"build tree, a test", build / "tests" / "engine" / "assets" / "engine_assets_tests",
         build / "assets"},
        {"nothing near: where an install would put them", root / "bare" / "bin" / "tumble-isles",
         root / "bare" / "share" / "tumble-isles" / "assets"},
        {"a decoy folder is passed over", root / "decoy" / "bin" / "tumble-isles",
         root / "decoy" / "share" / "tumble-isles" / "assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Paths compare element by element, so the result must have its ".." folded away:
        // bin/../share has to come back as share.
        EXPECT_EQ(engine::AssetFolder::FindNear(c.executable, "../share/tumble-isles/assets"), c.expected);
    }
}

TEST(AssetFolderTest, AnInstallInTheGamesLayoutFindsItsAssetsFromTheBinaryFolder) {
    // Debian's games: the binary in games/, the data under share/games.
    const fs::path root = fs::path(TI_TEST_BINARY_DIR) / "games_layout" / "usr";
    // The root ends in usr, so its parent is removed to clear the whole games_layout tree.
    fs::remove_all(root.parent_path());
    const fs::path assets = root / "share" / "games" / "tumble-isles" / "assets";
    MakeAssets(assets);
    const fs::path executable = root / "games" / "tumble-isles";
    EXPECT_EQ(engine::AssetFolder::FindNear(executable, "../share/games/tumble-isles/assets"), assets);
    // The folders a message about missing assets names: the installed one first.
    const auto searched =
        engine::AssetFolder::CandidatesNear(executable, "../share/games/tumble-isles/assets");
    ASSERT_GE(searched.size(), 2u);
    EXPECT_EQ(searched[0], assets);
    // The second candidate is an assets folder right beside the binary.
    EXPECT_EQ(searched[1], root / "games" / "assets");
}

TEST(AssetFolderTest, TheBuildsOwnInstallFoldersLeadFromTheBinaryToTheAssets) {
    // The value has the form of FindNear's second argument. Being relative, it still holds when
    // the whole tree is moved, so its shape is checked and not one fixed path.
    const fs::path fromBinary = engine::AssetFolder::InstalledFromBinary();
    EXPECT_TRUE(fromBinary.is_relative()) << fromBinary;
    EXPECT_EQ(fromBinary.filename(), "assets");
}

TEST(AssetFolderTest, TheChosenRootReachesEveryDefaultReaderUntilItIsCleared) {
    // Read before the override, as the value that clearing must bring back.
    const fs::path found = engine::AssetFolder::DefaultRoot();
    EXPECT_FALSE(engine::AssetFolder::RunningExecutable().empty());
    EXPECT_TRUE(fs::is_directory(found / "scenes")) << found << " is not the build tree's copy";

    const fs::path chosen = fs::path(TI_TEST_BINARY_DIR) / "chosen_assets";
    engine::AssetFolder::SetDefaultRoot(chosen);
    EXPECT_EQ(engine::AssetFolder().root(), chosen);
    // An empty path clears the override. The root is shared by the whole process, so leaving it
    // set would reach later tests; the checks above do not abort, so this line still runs if they
    // fail.
    engine::AssetFolder::SetDefaultRoot({});
    EXPECT_EQ(engine::AssetFolder().root(), found);
}

}  // namespace
}  // namespace assets_test
