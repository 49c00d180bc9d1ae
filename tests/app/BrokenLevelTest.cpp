// A level file that cannot be read must not leave the game sitting on an empty scene for ever.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "engine/assets/LoadError.h"

namespace {

namespace fs = std::filesystem;
using app_testing::ChildProcess;

TEST(BrokenLevelTest, ARunWhoseLevelCannotLoadEndsWithTheReason) {
    const fs::path root = fs::temp_directory_path() / ("ti-broken-level-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    fs::copy(TI_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    // The first level of a new profile, cut off in the middle of its JSON.
    std::ofstream(root / "assets" / "scenes" / "Level01_ARENA.json", std::ios::trunc)
        << R"({"objects": [{"na)";

    ChildProcess game({"--headless", "--seed", "3", "--matches", "1", "--seconds", "120", "--assets-dir",
                       (root / "assets").string(), "--data-dir", (root / "data").string()},
                      {}, root / "stderr.txt");
    ASSERT_TRUE(game.started());
    const int status = game.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), engine::kLoadErrorExitCode);
    const std::string error = game.errorText();
    EXPECT_NE(error.find("Level01_ARENA"), std::string::npos) << error;

    std::error_code ignored;
    fs::remove_all(root, ignored);
}

}  // namespace
