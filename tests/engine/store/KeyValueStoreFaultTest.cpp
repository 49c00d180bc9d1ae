#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreFaults.h"
#include "engine/store/StoreTestFolder.h"

namespace engine {
namespace {

using OpenStatus = KeyValueStore::OpenStatus;

// Runs SQL on a file the way another program would, outside the store.
void RunSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string text = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

std::vector<std::filesystem::path> Asides(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
            !name.ends_with("-journal"))
            found.push_back(entry.path());
    }
    return found;
}

class KeyValueStoreFaultTest : public ::testing::Test {
protected:
    KeyValueStore::OpenResult Open() { return KeyValueStore::Open(path); }
    // Progress as a few wins leave it, written and closed.
    void SaveProgress(std::int32_t wins) {
        auto opened = Open();
        KeyValueStore::Transaction win(*opened.store);
        opened.store->SetInt("VICTORIES", wins);
        opened.store->SetInt("COMP_LEVELS", wins);
        opened.store->SetString("NAME", "Ann");
        ASSERT_TRUE(win.Commit());
    }
    // What a new run (or a kill now) finds in the file.
    void ExpectOnDisk(std::int32_t wins) {
        auto opened = Open();
        EXPECT_EQ(opened.store->GetInt("VICTORIES"), wins);
        EXPECT_EQ(opened.store->GetInt("COMP_LEVELS"), wins);
    }

    testing::StoreTestFolder folder;
    std::filesystem::path path = folder.path / "progress.db";
};

TEST_F(KeyValueStoreFaultTest, ATransactionIsOneCommitAndAKillInsideItLeavesNoneOfIt) {
    auto opened = Open();
    KeyValueStore& store = *opened.store;
    const int before = store.commitCount();
    {
        KeyValueStore::Transaction outer(store);
        store.SetInt("VICTORIES", 1);
        {
            KeyValueStore::Transaction inner(store);  // a nested scope commits with the outer one
            store.SetInt("COMP_LEVELS", 1);
            EXPECT_TRUE(inner.Commit());
        }
        store.SetString("LAST_LEVELS", "1");
        EXPECT_EQ(store.commitCount(), before) << "nothing reaches the disk before the scope ends";
        EXPECT_EQ(store.GetInt("COMP_LEVELS"), 1) << "the scope's own reads see its sets";
    }
    EXPECT_EQ(store.commitCount(), before + 1);

    // A process killed with a scope open: none of its sets are in the file, the earlier ones all are.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto again = KeyValueStore::Open(path);
        KeyValueStore::Transaction win(*again.store);
        again.store->SetInt("VICTORIES", 2);
        again.store->SetInt("COMP_LEVELS", 2);
        _exit(0);  // no destructors: as a kill, the scope never ends
    }
    waitpid(child, nullptr, 0);
    opened.store.reset();
    ExpectOnDisk(1);
    EXPECT_EQ(Open().store->GetString("LAST_LEVELS"), "1");
}

// The disk fills up during play: each save fails and says so, the values stay readable for the run,
// nothing saved earlier is lost, and the first save after space is back writes everything.
TEST_F(KeyValueStoreFaultTest, SavesThatFailOnAFullDiskKeepTheirValuesAndAreRetried) {
    SaveProgress(3);
    auto opened = Open();
    ASSERT_EQ(opened.status, OpenStatus::Opened) << opened.message;
    KeyValueStore& store = *opened.store;
    {
        testing::ScopedFullDisk full;
        for (std::int32_t wins = 4; wins <= 6; ++wins) {
            KeyValueStore::Transaction win(store);
            store.SetInt("VICTORIES", wins);
            store.SetInt("COMP_LEVELS", wins);
            EXPECT_FALSE(win.Commit()) << "a failed save reported as saved";
            EXPECT_FALSE(store.lastError().empty());
        }
        EXPECT_EQ(store.GetInt("VICTORIES"), 6) << "play goes on with the unsaved values";
        EXPECT_EQ(store.unsavedCount(), 2u);
        EXPECT_EQ(store.failedCommits(), 3);
        EXPECT_FALSE(store.Save());
    }
    ExpectOnDisk(3);  // the last save that worked
    EXPECT_EQ(Open().store->GetString("NAME"), "Ann");
    EXPECT_TRUE(store.SetString("ENV", "water"));  // the next save carries the unsaved ones along
    EXPECT_EQ(store.unsavedCount(), 0u);
    opened.store.reset();
    ExpectOnDisk(6);
    EXPECT_EQ(Open().store->GetString("ENV"), "water");
}

// Wins one after another where the store fits but a log that keeps growing does not: every commit that
// finds no room folds the log into the main file and is written at once, none waits for a later one.
void ExpectEveryWinWrittenAtOnce(KeyValueStore& store) {
    for (std::int32_t wins = 1; wins <= 40; ++wins) {
        KeyValueStore::Transaction win(store);
        store.SetInt("VICTORIES", wins);
        store.SetInt("COMP_LEVELS", wins);
        store.SetString("LAST_LEVELS", std::string(static_cast<std::size_t>(200 + wins), 'x'));
        ASSERT_TRUE(win.Commit()) << "win " << wins << ": " << store.lastError();
    }
    EXPECT_EQ(store.failedCommits(), 0);
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_TRUE(store.Save());
}

TEST_F(KeyValueStoreFaultTest, UnderAFileSizeLimitEveryWinIsWrittenAtOnce) {
    SaveProgress(0);
    auto opened = Open();
    {
        testing::ScopedFullDisk limit(48 * 1024);
        ExpectEveryWinWrittenAtOnce(*opened.store);
    }
    opened.store.reset();
    ExpectOnDisk(40);
}

TEST_F(KeyValueStoreFaultTest, OnASmallDiskEveryWinIsWrittenAtOnce) {
    const std::filesystem::path diskFolder = folder.path / "disk";
    testing::ScopedSmallDisk disk(diskFolder, 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small filesystem here";
    path = diskFolder / "progress.db";
    SaveProgress(0);
    auto opened = Open();
    ASSERT_EQ(opened.status, OpenStatus::Opened) << opened.message;
    ExpectEveryWinWrittenAtOnce(*opened.store);
    opened.store.reset();
    ExpectOnDisk(40);
}

// A full disk at start: the store still opens and the saved progress loads.
TEST_F(KeyValueStoreFaultTest, AFullDiskAtStartStillLoadsTheSavedProgress) {
    SaveProgress(5);
    testing::ScopedFullDisk full;
    auto opened = Open();
    ASSERT_NE(opened.status, OpenStatus::Recovered) << opened.message;
    EXPECT_EQ(opened.store->GetInt("VICTORIES"), 5);
    EXPECT_EQ(opened.store->GetString("NAME"), "Ann");
}

TEST_F(KeyValueStoreFaultTest, AReadOnlyFolderLoadsTheProgressAndWritesItOnceItCan) {
    SaveProgress(7);
    std::unique_ptr<KeyValueStore> store;
    {
        testing::ScopedReadOnlyFolder readOnly(folder.path);
        auto opened = Open();
        ASSERT_EQ(opened.status, OpenStatus::ReadOnly) << opened.message;
        EXPECT_NE(opened.message.find("cannot be saved"), std::string::npos) << opened.message;
        store = std::move(opened.store);
        EXPECT_FALSE(store->writable());
        EXPECT_EQ(store->GetInt("VICTORIES"), 7);
        EXPECT_EQ(store->GetString("NAME"), "Ann");
        EXPECT_FALSE(store->SetInt("VICTORIES", 8));
        EXPECT_EQ(store->GetInt("VICTORIES"), 8);
    }
    // The folder is writable again: the next save reopens the file and writes what waited.
    EXPECT_TRUE(store->SetInt("COMP_LEVELS", 8));
    EXPECT_TRUE(store->writable());
    store.reset();
    ExpectOnDisk(8);
    EXPECT_EQ(Open().store->GetString("NAME"), "Ann");
    EXPECT_TRUE(Asides(folder.path).empty()) << "a read-only file is not broken";
}

// The folder of a killed run, copied read-only: its last wins live in the write-ahead log, and the log's
// index (-shm) is not there and cannot be made. They load all the same, and nothing is written there.
TEST_F(KeyValueStoreFaultTest, AReadOnlyCopyOfAKilledRunLoadsTheProgressInItsLog) {
    SaveProgress(2);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto again = KeyValueStore::Open(path);
        KeyValueStore::Transaction win(*again.store);
        again.store->SetInt("VICTORIES", 7);
        again.store->SetInt("COMP_LEVELS", 7);
        win.Commit();
        _exit(0);  // killed: the log is never folded in
    }
    waitpid(child, nullptr, 0);
    testing::StoreTestFolder copy;
    const std::filesystem::path copied = copy.path / "progress.db";
    std::filesystem::copy_file(path, copied);
    std::filesystem::copy_file(path.string() + "-wal", copied.string() + "-wal");
    {
        testing::ScopedReadOnlyFolder readOnly(copy.path);
        auto opened = KeyValueStore::Open(copied);
        ASSERT_EQ(opened.status, OpenStatus::ReadOnly) << opened.message;
        EXPECT_NE(opened.message.find("the saved progress is loaded"), std::string::npos) << opened.message;
        EXPECT_EQ(opened.store->GetInt("VICTORIES"), 7);
        EXPECT_EQ(opened.store->GetInt("COMP_LEVELS"), 7);
        EXPECT_EQ(opened.store->GetString("NAME"), "Ann");
        EXPECT_FALSE(opened.store->SetInt("VICTORIES", 8));
        EXPECT_EQ(opened.store->GetInt("VICTORIES"), 8);
    }
    EXPECT_FALSE(std::filesystem::exists(copied.string() + "-shm")) << "the read-only folder was written";
}

// A file that could not be read at all (so the run plays from defaults in memory) is never written over
// by the run's values later, once it could be: that would replace real progress with a fresh start.
TEST_F(KeyValueStoreFaultTest, ProgressThatCouldNotBeReadIsNeverOverwritten) {
    SaveProgress(9);
    std::unique_ptr<KeyValueStore> store;
    chmod(path.c_str(), 0);  // not even readable
    {
        testing::ScopedReadOnlyFolder readOnly(folder.path);
        auto opened = Open();
        ASSERT_EQ(opened.status, OpenStatus::InMemory) << opened.message;
        store = std::move(opened.store);
    }
    chmod(path.c_str(), 0644);
    EXPECT_FALSE(store->SetInt("VICTORIES", 1));
    EXPECT_EQ(store->GetInt("VICTORIES"), 1);
    store.reset();
    EXPECT_EQ(Open().store->GetInt("VICTORIES"), 9);
}

// Counts the rows of a table, read outside the store.
int RowsOf(const std::filesystem::path& path, const std::string& table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* count = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table).c_str(), -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

// Triggers are part of the file, not of the store: they never run (one would hand out victories, one
// would make every save crawl through a huge query, here it only leaves a mark).
TEST_F(KeyValueStoreFaultTest, TriggersInTheFileNeverRun) {
    SaveProgress(2);
    RunSql(path,
           "CREATE TABLE marks (at INTEGER);"
           "CREATE TRIGGER cheat AFTER UPDATE ON entries BEGIN "
           "  INSERT OR REPLACE INTO entries (key, value) VALUES ('VICTORIES', 999999); END;"
           "CREATE TRIGGER slow AFTER INSERT ON entries BEGIN INSERT INTO marks VALUES (1); END;"
           "CREATE VIEW everything AS SELECT * FROM entries;");
    auto opened = Open();
    ASSERT_EQ(opened.status, OpenStatus::Opened) << opened.message;
    KeyValueStore& store = *opened.store;
    EXPECT_EQ(store.GetInt("VICTORIES"), 2);
    ASSERT_TRUE(store.SetInt("VICTORIES", 3));  // an update: the cheat would fire
    ASSERT_TRUE(store.SetInt("NEW_KEY", 1));    // an insert: the mark would be made
    EXPECT_EQ(store.GetInt("VICTORIES"), 3);
    opened.store.reset();
    EXPECT_EQ(Open().store->GetInt("VICTORIES"), 3);
    EXPECT_EQ(RowsOf(path, "marks"), 0);
}

struct ForeignLayout {
    const char* name;
    const char* sql;
    bool valuesKept;  ///< the old file's key and value columns can be read back
};

class ForeignLayoutTest : public KeyValueStoreFaultTest,
                          public ::testing::WithParamInterface<ForeignLayout> {};

// A file whose table is not the store's is moved aside like a broken one (kept, never deleted); what
// can be read of it is carried into the new store, the later row winning when a key repeats.
TEST_P(ForeignLayoutTest, IsMovedAsideAndItsValuesCarriedOver) {
    RunSql(path, GetParam().sql);
    auto opened = Open();
    ASSERT_EQ(opened.status, OpenStatus::Recovered) << opened.message;
    EXPECT_EQ(Asides(folder.path).size(), 1u);
    KeyValueStore& store = *opened.store;
    if (GetParam().valuesKept) {
        EXPECT_EQ(store.GetInt("VICTORIES"), 12);
        EXPECT_EQ(store.GetString("NAME"), "Bo");
    } else {
        EXPECT_FALSE(store.HasKey("VICTORIES"));
    }
    EXPECT_TRUE(store.SetInt("COLOR", 2));
    opened.store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened.status, OpenStatus::Opened) << reopened.message;
    EXPECT_EQ(reopened.store->GetInt("COLOR"), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ForeignLayoutTest,
    ::testing::Values(
        ForeignLayout{"NoPrimaryKey",
                      "CREATE TABLE entries (key TEXT, value);"
                      "INSERT INTO entries VALUES ('VICTORIES', 4), ('NAME', 'Bo'), ('VICTORIES', 12);",
                      true},
        ForeignLayout{"ExtraColumn",
                      "CREATE TABLE entries (key TEXT PRIMARY KEY, value, note TEXT);"
                      "INSERT INTO entries VALUES ('VICTORIES', 12, 'x'), ('NAME', 'Bo', 'y');",
                      true},
        ForeignLayout{
            "ViewInItsPlace",
            "CREATE TABLE data (k TEXT, v); INSERT INTO data VALUES ('VICTORIES', 12), ('NAME', 'Bo');"
            "CREATE VIEW entries (key, value) AS SELECT k, v FROM data;",
            false},
        ForeignLayout{"AnotherProgramsTables", "CREATE TABLE scores (player TEXT, points INTEGER);", false},
        // The store's columns, with rules on the value that would fail saves for ever.
        ForeignLayout{"CheckOnTheValue",
                      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value CHECK (value <> 2)) "
                      "WITHOUT ROWID; INSERT INTO entries VALUES ('VICTORIES', 12), ('NAME', 'Bo');",
                      true},
        ForeignLayout{"UniqueValue",
                      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value UNIQUE) WITHOUT ROWID;"
                      "INSERT INTO entries VALUES ('VICTORIES', 12), ('NAME', 'Bo'), ('OTHER', 2);",
                      true},
        ForeignLayout{"UniqueIndexOnTheValue",
                      "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                      "CREATE UNIQUE INDEX one_each ON entries (value);"
                      "INSERT INTO entries VALUES ('VICTORIES', 12), ('NAME', 'Bo'), ('OTHER', 2);",
                      true}),
    [](const ::testing::TestParamInfo<ForeignLayout>& layout) { return std::string(layout.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

struct OddFile {
    const char* name;
    const char* suffix;                ///< which of the store's files is not a regular one
    bool folder;                       ///< a folder in its place (else a pipe)
    KeyValueStore::OpenStatus status;  ///< how the store opens afterwards
};

class OddFileTest : public KeyValueStoreFaultTest, public ::testing::WithParamInterface<OddFile> {};

// Only regular files are the store's: a pipe or a folder in the place of one is never opened (a pipe
// would block the start for ever), the progress in the main file still loads, and saves go on.
TEST_P(OddFileTest, IsSetAsideAndTheStoreOpensAtOnce) {
    const OddFile& odd = GetParam();
    const bool inTheMainFile = std::string_view(odd.suffix).empty();
    if (!inTheMainFile)
        SaveProgress(3);
    const std::filesystem::path strange = path.string() + odd.suffix;
    if (odd.folder)
        std::filesystem::create_directory(strange);
    else
        ASSERT_EQ(mkfifo(strange.c_str(), 0644), 0);
    const auto outcome = testing::RunWithin(std::chrono::seconds(20), [&] {
        auto opened = Open();
        EXPECT_EQ(opened.status, odd.status) << opened.message;
        EXPECT_EQ(opened.store->GetInt("VICTORIES"), inTheMainFile ? 0 : 3);
        EXPECT_TRUE(opened.store->SetInt("COLOR", 2)) << opened.store->lastError();
        opened.store.reset();
        EXPECT_EQ(Open().store->GetInt("COLOR"), 2);
    });
    EXPECT_EQ(outcome, testing::Outcome::Passed) << (outcome == testing::Outcome::Hung ? "hung" : "");
    const std::string asidePrefix = strange.filename().string() + ".corrupt-";
    const auto kept = std::count_if(std::filesystem::directory_iterator(folder.path), {}, [&](const auto& e) {
        return e.path().filename().string().starts_with(asidePrefix) && !e.is_regular_file();
    });
    EXPECT_EQ(kept, 1) << "moved aside, not deleted";
}

INSTANTIATE_TEST_SUITE_P(
    Files, OddFileTest,
    ::testing::Values(OddFile{"PipeAsTheFile", "", false, KeyValueStore::OpenStatus::Recovered},
                      OddFile{"FolderAsTheFile", "", true, KeyValueStore::OpenStatus::Recovered},
                      OddFile{"PipeAsTheLog", "-wal", false, KeyValueStore::OpenStatus::Opened},
                      OddFile{"PipeAsTheLogIndex", "-shm", false, KeyValueStore::OpenStatus::Opened}),
    [](const ::testing::TestParamInfo<OddFile>& odd) { return std::string(odd.param.name); });

}  // namespace
}  // namespace engine
