// What sits in the data folder is not always what the game put there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "HeadlessSession.h"
#include "engine/platform/LocalAnalyticsA.h"

namespace {

using app_testing::ChildProcess;
using app_testing::HeadlessSession;

// A pipe where an analytics journal goes: both matches play and the game ends by itself, as it would
// with the file missing; nothing waits on the pipe (before, the quit waited on it for ever).
TEST(OddDataFilesTest, APipeInPlaceOfAJournalNeverHoldsTheGame) {
    HeadlessSession session(3);
    const auto journal = session.folder() / engine::platform::LocalAnalyticsA::kFileName;
    ASSERT_EQ(mkfifo(journal.c_str(), 0644), 0);
    ChildProcess game(
        {"--headless", "--seed", "3", "--matches", "2", "--data-dir", session.folder().string()}, {},
        session.folder() / "stderr.txt");
    ASSERT_TRUE(game.started());
    const int status = game.WaitAtMost(std::chrono::seconds(120));
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << game.errorText();
    EXPECT_EQ(std::count_if(game.lines().begin(), game.lines().end(),
                            [](const std::string& line) { return line.starts_with("match "); }),
              2);
    EXPECT_TRUE(std::filesystem::is_fifo(journal)) << "left where it was";
}

}  // namespace
