/*
 * Boots the game headless on progress stores with wrong values and on files that are no database,
 * and checks that it still reaches a playable level. In the first suite a case writes its values
 * before the start, and the test then compares the running scene, the level index in the store and
 * the recent list written after a victory. The second suite puts raw bytes where the store file
 * belongs and inspects the folder once the session has stopped. In both, the store must be
 * prepared before Start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessSession.h"
#include "engine/store/KeyValueStore.h"
#include "game/LevelSelector.h"

namespace {

using app_testing::HeadlessSession;
using app_testing::kLevelOrder;

constexpr int kLastIndex = 13;

bool IsLevel(const std::string& scene) {
    return std::find(kLevelOrder.begin(), kLevelOrder.end(), scene) != kLevelOrder.end();
}

// Splits at commas and keeps a value for each piece, bad ones included. An unreadable piece adds 0
// and clears allNumbers for good: "13,,x" gives 13, 0, 0 and false. Empty text gives no values and
// leaves allNumbers true, so the caller checks for an empty list as well.
std::vector<int> ParseList(const std::string& text, bool& allNumbers) {
    std::vector<int> values;
    allNumbers = true;
    std::stringstream in(text);
    for (std::string piece; std::getline(in, piece, ',');) {
        int value = 0;
        // from_chars takes no leading space and stops at the first foreign character, so the end
        // pointer has to be compared too: "13;12" reads 13 without an error but ends at the
        // semicolon.
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        allNumbers =
            allNumbers && error == std::errc() && end == piece.data() + piece.size() && !piece.empty();
        values.push_back(value);
    }
    return values;
}

struct BadProgress {
    std::string name;
    std::function<void(engine::KeyValueStore&)> write;
    std::string expectedScene;  ///< empty: any level of the list
    int expectedNext = -1;      ///< the level the next victory must choose; -1: any it may
};

// Sets index 13 as both the current and the highest level, so the cases built on it start on
// Level14_BOWTIE. The pool and the recent list are left for the case to add.
void PoolPhase(engine::KeyValueStore& store) {
    store.SetInt(game::Profile::kCurrentLevelKey, kLastIndex);
    store.SetInt(game::Profile::kMaxLevelKey, kLastIndex);
    store.SetInt(game::Profile::kCompletedLevelsKey, 20);
    store.SetInt(game::Profile::kArenasLoopKey, 3);
}

class BadStoreTest : public ::testing::TestWithParam<BadProgress> {};

// An edited or stale store: the game still boots into a level of the list, the next victory still
// chooses one (with a recent list the draw must avoid), and play goes on.
TEST_P(BadStoreTest, StartsAValidLevelAndChoosesAValidNextOne) {
    HeadlessSession session(3);
    GetParam().write(*session.OpenStore());
    ASSERT_TRUE(session.Start());
    session.RunFor(1.0f);
    const std::string first = session.activeScene();
    ASSERT_TRUE(IsLevel(first)) << first;
    if (!GetParam().expectedScene.empty()) {
        EXPECT_EQ(first, GetParam().expectedScene);
    }
    // Reads the store again at each call, so it serves both before and after the victory. A
    // missing key gives -1, which the range check on the next level rejects.
    const auto index = [&] { return session.runtime().store().GetInt(game::Profile::kCurrentLevelKey, -1); };
    EXPECT_EQ(kLevelOrder[static_cast<std::size_t>(std::clamp(index(), 0, kLastIndex))], first)
        << "the stored level is the one that runs";

    // A victory on it, as the match's exit reports one, then the next level.
    auto* selector = session.world().FindComponent<game::LevelSelector>();
    ASSERT_NE(selector, nullptr);
    selector->SelectNextLevel();
    const int next = index();
    // The index is used on kLevelOrder further down, so a value out of range must end the test
    // here.
    ASSERT_GE(next, 0);
    ASSERT_LE(next, kLastIndex);
    bool allNumbers = false;
    const std::vector<int> recent =
        ParseList(session.runtime().store().GetString(game::Profile::kLastLevelsKey), allNumbers);
    EXPECT_TRUE(allNumbers) << "the recent list is written back clean";
    ASSERT_FALSE(recent.empty());
    // The newest level stands first and at most six are kept, so the case that stores fourteen
    // entries must come back shortened.
    EXPECT_EQ(recent.front(), next);
    EXPECT_LE(recent.size(), 6u);
    if (GetParam().expectedNext >= 0) {
        EXPECT_EQ(next, GetParam().expectedNext);
    }

    selector->LoadCurrentLevel();
    session.RunFor(5.0f);
    EXPECT_EQ(session.activeScene(), kLevelOrder[static_cast<std::size_t>(next)]);
    // Stopping first lets problems reported during the shutdown count as well.
    session.Stop();
    EXPECT_EQ(session.problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadStoreTest,
    ::testing::Values(
        BadProgress{"CurrentLevelPastTheList",
                    [](engine::KeyValueStore& s) {
                        // 14 is one past the last index. The run falls back to the first level,
                        // while the highest level of 3 still counts: the next one is 3 + 1 = 4.
                        s.SetInt(game::Profile::kCurrentLevelKey, 14);
                        s.SetInt(game::Profile::kMaxLevelKey, 3);
                    },
                    "Level01_ARENA", 4},
        BadProgress{"NegativeCurrentLevel",
                    [](engine::KeyValueStore& s) {
                        s.SetInt(game::Profile::kCurrentLevelKey, -2);
                        s.SetInt(game::Profile::kMaxLevelKey, -7);
                    },
                    "Level01_ARENA", 1},
        BadProgress{"CurrentLevelStoredAsText",
                    [](engine::KeyValueStore& s) { s.SetString(game::Profile::kCurrentLevelKey, "seven"); },
                    "Level01_ARENA", 1},
        BadProgress{"PoolOfUnknownNames",
                    [](engine::KeyValueStore& s) {
                        PoolPhase(s);
                        // None of these equals a level name: one is unknown, one empty, one in
                        // lower case and one has a trailing space. Any level of the list may
                        // follow.
                        s.SetString(game::Profile::kLevelsPoolKey,
                                    "Level99_MOON,,level01_arena,Level05_EIGHT ");
                        s.SetString(game::Profile::kLastLevelsKey, "13,12,11,10,9,8");
                    },
                    "Level14_BOWTIE"},
        BadProgress{"PoolWithOneUsableName",
                    [](engine::KeyValueStore& s) {
                        PoolPhase(s);
                        // Level99_MOON is unknown and Level12_BEACH has index 11, which is in the
                        // recent list below, so Level05_EIGHT, index 4, is the one left to choose.
                        s.SetString(game::Profile::kLevelsPoolKey,
                                    "Level99_MOON,Level12_BEACH,Level05_EIGHT");
                        s.SetString(game::Profile::kLastLevelsKey, "13,12,11,10,9,8");
                    },
                    "Level14_BOWTIE", 4},
        BadProgress{"PoolOfRecentLevelsOnly",
                    [](engine::KeyValueStore& s) {
                        PoolPhase(s);
                        // Both names are valid, but their indices 13 and 12 are exactly the recent
                        // ones. No particular level is demanded, just a valid one.
                        s.SetString(game::Profile::kLevelsPoolKey, "Level14_BOWTIE,Level13_MOVING_FENCE");
                        s.SetString(game::Profile::kLastLevelsKey, "13,12");
                    },
                    "Level14_BOWTIE"},
        BadProgress{"LastLevelsGarbage",
                    [](engine::KeyValueStore& s) {
                        PoolPhase(s);
                        // Mixes empty, non-numeric, negative and space-led pieces with a number
                        // too large for a 32-bit int.
                        s.SetString(game::Profile::kLastLevelsKey,
                                    "x,,13;12, 7,-5,99999999999999,abc,\x01\xff");
                    },
                    "Level14_BOWTIE"},
        BadProgress{"EveryLevelRecent",
                    [](engine::KeyValueStore& s) {
                        PoolPhase(s);
                        s.SetString(game::Profile::kLastLevelsKey, "0,1,2,3,4,5,6,7,8,9,10,11,12,13");
                    },
                    "Level14_BOWTIE"}),
    [](const ::testing::TestParamInfo<BadProgress>& param) { return param.param.name; });

// Binary mode keeps the comparison byte for byte. A file that cannot be opened gives an empty
// string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BrokenFile {
    std::string name;
    std::function<std::string()> bytes;
};

class BrokenDatabaseTest : public ::testing::TestWithParam<BrokenFile> {};

// A progress file that is not a database: it is moved aside untouched, never deleted, and the game
// starts over on a fresh store.
TEST_P(BrokenDatabaseTest, IsMovedAsideAndTheGameStartsFresh) {
    HeadlessSession session(1);
    const std::string broken = GetParam().bytes();
    {
        // The inner scope closes the stream, so the bytes are written out before the game opens
        // the file.
        std::ofstream out(session.storePath(), std::ios::binary);
        out << broken;
    }
    ASSERT_TRUE(session.Start());
    session.RunFor(1.0f);
    EXPECT_EQ(session.activeScene(), "Level01_ARENA");
    session.Stop();
    EXPECT_EQ(session.problems(), std::vector<std::string>{});

    std::vector<std::filesystem::path> asides;
    for (const auto& entry : std::filesystem::directory_iterator(session.folder())) {
        if (entry.path().filename().string().starts_with("progress.db.corrupt-"))
            asides.push_back(entry.path());
    }
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(ReadBytes(asides[0]), broken);
    const auto reopened = engine::KeyValueStore::Open(session.storePath());
    EXPECT_EQ(reopened.status, engine::KeyValueStore::OpenStatus::Opened) << reopened.message;
    EXPECT_EQ(reopened.store->GetString(game::Profile::kEnvironmentKey), "sky") << "the new store is used";
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenDatabaseTest,
                         ::testing::Values(BrokenFile{"Text",
                                                      [] {
                                                          std::string text;
                                                          for (int i = 0; i < 200; ++i)
                                                              text += "CUR_LEVEL=3;VICTORIES=12\n";
                                                          return text;
                                                      }},
                                           BrokenFile{"DatabaseHeaderThenNoise",
                                                      [] {
                                                          // The explicit length of 16 takes in the terminating
                                                          // zero, which belongs to the SQLite file signature.
                                                          // The file looks like a database until more than its
                                                          // signature is read.
                                                          std::string bytes("SQLite format 3", 16);
                                                          // A fixed pattern instead of random bytes, so a
                                                          // failure repeats: the low byte of i * 7919 runs 0,
                                                          // 239, 222 and so on.
                                                          for (int i = 0; i < 8192; ++i)
                                                              bytes += static_cast<char>((i * 7919) & 0xff);
                                                          return bytes;
                                                      }}),
                         [](const ::testing::TestParamInfo<BrokenFile>& param) { return param.param.name; });

}  // namespace
