#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "HeadlessSession.h"
#include "engine/platform/LocalAnalyticsA.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/store/KeyValueStore.h"
#include "game/LevelSelector.h"

namespace {

using app_testing::HeadlessSession;
using engine::KeyValueStore;

constexpr int kLastIndex = 13;

// CI plays a short series; TI_KILL_ROUNDS=300 gives the long one.
int Rounds() {
    const char* text = std::getenv("TI_KILL_ROUNDS");
    int rounds = 0;
    if (text == nullptr ||
        std::from_chars(text, text + std::char_traits<char>::length(text), rounds).ec != std::errc() ||
        rounds <= 0)
        return 8;
    return rounds;
}

struct JournalCount {
    int matching = 0;
    int blankLines = 0;
};

// Counts the well-formed lines of `event` (with `status`, when given) and the empty lines of a journal.
JournalCount CountEvents(const std::filesystem::path& file, const std::string& event,
                         const std::string& status = {}) {
    JournalCount count;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        count.blankLines += line.empty() ? 1 : 0;
    for (const auto& record : engine::platform::EventJournal::ReadFile(file)) {
        if (record.event != event)
            continue;
        const auto found = record.parameters.find("status");
        if (status.empty() || (found != record.parameters.end() && found->second == status))
            ++count.matching;
    }
    return count;
}

bool AllNumbers(const std::string& text) {
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value < 0 ||
            value > kLastIndex)
            return false;
    }
    return true;
}

// Headless play on one data folder, killed with SIGKILL at random moments again and again: after every
// kill the profile opens whole, the victories and the completed levels agree, the level never goes back,
// and every saved win has its "level_finish" (and its progression "complete") on disk.
TEST(KillDuringPlayTest, ProgressAndLevelEndEventsSurviveKillsAtRandomMoments) {
    const int rounds = Rounds();
    const auto folder = std::filesystem::temp_directory_path() / ("ti-kill-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937 random(20261230u);
    // Up to a few matches' worth of real time: kills land at boot, in fights, in ads and in saves.
    std::uniform_int_distribution<int> delayMs(20, 4000);

    // A first run plays on to a win, so the kills start from progress worth keeping whatever the speed
    // of the machine.
    {
        HeadlessSession first(0, folder);
        ASSERT_TRUE(first.Start());
        for (int played = 1;
             played <= 12 && first.runtime().store().GetInt(game::Profile::kVictoriesKey, 0) == 0; ++played)
            ASSERT_TRUE(first.PlayMatches(played));
    }
    int lastCompleted = KeyValueStore::Open(folder / KeyValueStore::kFileName)
                            .store->GetInt(game::Profile::kCompletedLevelsKey, 0);
    ASSERT_GT(lastCompleted, 0) << "no win to start from";
    int lastMax = lastCompleted;
    int minMargin = 1 << 30;
    int killsAfterAWin = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HeadlessSession session(static_cast<std::uint64_t>(round) + 1, folder);
            // Every other run without ads: no revives, and the matches that revives make long.
            session.SetAdsFill(round % 2 == 0 ? 1.0f : 0.0f);
            if (!session.Start())
                _exit(2);
            while (true)
                session.Frame();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;

        auto opened = KeyValueStore::Open(folder / KeyValueStore::kFileName);
        ASSERT_TRUE(opened.status == KeyValueStore::OpenStatus::Opened ||
                    opened.status == KeyValueStore::OpenStatus::Created)
            << opened.message;
        KeyValueStore& store = *opened.store;
        const int victories = store.GetInt(game::Profile::kVictoriesKey, 0);
        const int completed = store.GetInt(game::Profile::kCompletedLevelsKey, 0);
        const int maxLevel = store.GetInt(game::Profile::kMaxLevelKey, 0);
        const int current = store.GetInt(game::Profile::kCurrentLevelKey, 0);
        ASSERT_EQ(victories, completed);
        ASSERT_GE(completed, lastCompleted) << "a saved win was lost";
        ASSERT_GE(maxLevel, lastMax) << "the first pass went back";
        if (completed < kLastIndex) {
            ASSERT_EQ(maxLevel, completed);
            ASSERT_EQ(current, completed) << "a level was skipped or replayed";
        } else {
            ASSERT_EQ(maxLevel, kLastIndex);
            ASSERT_GE(current, 0);
            ASSERT_LE(current, kLastIndex);
        }
        ASSERT_TRUE(AllNumbers(store.GetString(game::Profile::kLastLevelsKey)));
        killsAfterAWin += completed > lastCompleted ? 1 : 0;
        lastCompleted = completed;
        lastMax = maxLevel;

        const auto finishes = CountEvents(folder / engine::platform::LocalAnalyticsA::kFileName,
                                          std::string(game::LevelSelector::kLevelFinishEvent));
        const auto completes =
            CountEvents(folder / engine::platform::LocalAnalyticsB::kFileName, "progression", "complete");
        ASSERT_GE(finishes.matching, victories) << "a saved win lost its level_finish";
        ASSERT_GE(completes.matching, victories) << "a saved win lost its progression event";
        ASSERT_EQ(finishes.blankLines, 0);
        ASSERT_EQ(completes.blankLines, 0);
        minMargin = std::min(minMargin, finishes.matching - victories);
    }
    std::printf("%d kills: %d wins saved, %d kills after a new win, level_finish minus saved wins >= %d\n",
                rounds, lastCompleted, killsAfterAWin, minMargin);
    std::filesystem::remove_all(folder);
}

}  // namespace
