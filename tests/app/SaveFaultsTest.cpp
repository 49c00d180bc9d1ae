#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "HeadlessSession.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFaults.h"
#include "game/SaveNotice.h"

namespace {

using app_testing::HeadlessSession;
using app_testing::kLevelOrder;

constexpr std::string_view kSaveWarning = "progress: cannot save";

int CountWarnings(const HeadlessSession& session, std::string_view start) {
    const auto& warnings = session.warnings();
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(),
                                          [&](const std::string& line) { return line.starts_with(start); }));
}

void SaveWins(const HeadlessSession& session, int wins) {
    auto store = session.OpenStore();
    engine::KeyValueStore::Transaction progress(*store);
    for (std::string_view key : {game::Profile::kCurrentLevelKey, game::Profile::kMaxLevelKey,
                                 game::Profile::kCompletedLevelsKey, game::Profile::kVictoriesKey})
        store->SetInt(key, wins);
    store->SetString(game::Profile::kNameKey, "Ann");
}

// A data folder that cannot be written: the saved progress still loads and the game plays on it, the
// player is told once, and nothing in the file changes.
TEST(SaveFaultsTest, AReadOnlyFolderPlaysOnTheSavedProgressWithANotice) {
    HeadlessSession session(7);
    SaveWins(session, 4);
    {
        engine::testing::ScopedReadOnlyFolder readOnly(session.folder());
        ASSERT_TRUE(session.Start());
        session.RunFor(1.0f);
        EXPECT_EQ(session.activeScene(), kLevelOrder[4]) << "the saved level, not the first one";
        auto* notice = session.world().FindComponent<game::SaveNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->shown());
        ASSERT_NE(notice->label.get(), nullptr);
        EXPECT_EQ(notice->label->text, game::SaveNotice::kReadOnlyText) << "says the progress is there";
        ASSERT_TRUE(session.PlayMatches(3));
        EXPECT_EQ(CountWarnings(session, kSaveWarning), 1) << "told once, not at every save";
        session.Stop();
    }
    EXPECT_EQ(session.problems(), std::vector<std::string>{});
    const auto saved = session.ReadStore();
    EXPECT_EQ(saved.at(std::string(game::Profile::kVictoriesKey)), "i:4");
    EXPECT_EQ(saved.at(std::string(game::Profile::kNameKey)), "s:Ann");
}

// The disk fills during play: wins go on to the next level as usual, the player is told once, the file
// keeps the last progress it could take, and the first save once there is room again writes it all.
TEST(SaveFaultsTest, AFullDiskDuringPlayLosesNothingOnceThereIsRoomAgain) {
    HeadlessSession session(3);
    ASSERT_TRUE(session.Start());
    session.RunFor(1.0f);
    auto& store = session.runtime().store();
    int wins = 0;
    {
        engine::testing::ScopedFullDisk full;
        for (int played = 0; played < 12 && wins < 2; ++played) {
            ASSERT_TRUE(session.PlayMatches(played + 1));
            wins = static_cast<int>(std::count_if(session.matches().begin(), session.matches().end(),
                                                  [](const app::MatchSummary& m) { return m.won; }));
        }
        ASSERT_GE(wins, 2) << "too few wins to see anything";
        EXPECT_EQ(store.GetInt(game::Profile::kVictoriesKey, 0), wins) << "play goes on with the wins";
        EXPECT_EQ(store.GetInt(game::Profile::kCurrentLevelKey, 0), wins) << "and on to the next levels";
        EXPECT_GT(store.unsavedCount(), 0u);
        auto* notice = session.world().FindComponent<game::SaveNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(CountWarnings(session, kSaveWarning), 1);
        const auto onDisk = session.ReadStore();
        EXPECT_EQ(onDisk.count(std::string(game::Profile::kVictoriesKey)), 0u)
            << "nothing new could be written";
    }
    EXPECT_TRUE(store.Save()) << "room again: the waiting values are written";
    session.Stop();
    const auto saved = session.ReadStore();
    EXPECT_EQ(saved.at(std::string(game::Profile::kVictoriesKey)), "i:" + std::to_string(wins));
    EXPECT_EQ(saved.at(std::string(game::Profile::kCompletedLevelsKey)), "i:" + std::to_string(wins));
    EXPECT_EQ(saved.at(std::string(game::Profile::kCurrentLevelKey)), "i:" + std::to_string(wins));
}

struct FileSizeLimit {
    rlim_t bytes;
    bool storeFits;  ///< the store's files fit under the limit (its log index alone takes 32 KiB)
};

// Under a file-size limit (`ulimit -f`) a write past it fails as a write instead of killing the game:
// every match is played, and every win is saved where the store fits, or the player is told once.
TEST(SaveFaultsTest, AFileSizeLimitFailsWritesWithoutEndingTheGame) {
    for (const FileSizeLimit limit : {FileSizeLimit{16 * 1024, false}, FileSizeLimit{64 * 1024, true}}) {
        SCOPED_TRACE(std::to_string(limit.bytes / 1024) + " KiB");
        HeadlessSession folder(13);
        const std::filesystem::path errors =
            folder.folder().parent_path() / (folder.folder().filename().string() + "-stderr.txt");
        app_testing::ChildProcess::Environment environment;
        environment.fileSizeLimit = limit.bytes;
        app_testing::ChildProcess game(
            {"--headless", "--seed", "13", "--matches", "12", "--data-dir", folder.folder().string()},
            environment, errors);
        ASSERT_TRUE(game.started());
        const int status = game.WaitAtMost(std::chrono::seconds(240));
        const std::string stderrText = game.errorText();
        std::filesystem::remove(errors);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0) << stderrText;
        const auto& lines = game.lines();
        const auto won = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("match ") && line.find(" won,") != std::string::npos;
        });
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.starts_with("match "); }),
                  12);
        if (limit.storeFits) {
            const auto saved = folder.ReadStore();
            EXPECT_EQ(saved.at(std::string(game::Profile::kVictoriesKey)), "i:" + std::to_string(won));
        } else {
            EXPECT_NE(stderrText.find(kSaveWarning), std::string::npos) << stderrText;
        }
    }
}

}  // namespace
