/*
 * Checks what the event journals behind analytics and attribution keep on disk after a normal
 * flush, a kill, a full disk or an odd file in their place. Events are buffered in memory, a flush
 * appends them to a file as one line each, and EventJournal::ReadFile reads that file back, so the
 * tests see what really reached it. The tests share only the fixture's folder path, which differs
 * for each test and process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/EventJournal.h"
#include "engine/platform/LocalAnalyticsA.h"
#include "engine/platform/LocalAnalyticsB.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/StoreFaults.h"

namespace engine::platform {
namespace {

// The folder is named after the process id and the test, so tests run in parallel do not meet.
// SetUp removes leftovers but does not create the folder: most tests leave that to the journal.
class AnalyticsTest : public ::testing::Test {
protected:
    // A slash in the name would make a nested path, so
    // "FailsTheFlushAtOnceAndKeepsTheRecords/Pipe" ends in "-Pipe" instead.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's "Name/Case"
        folder = std::filesystem::temp_directory_path() /
                 ("ti-analytics-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(AnalyticsTest, EventsOfAAndBReadBackFromTheirFilesAfterAFlushInOrder) {
    PlatformSettings settings;
    settings.dataFolder = folder;
    PlatformServices services(settings);
    auto& a = services.analyticsA();
    auto& b = services.analyticsB();
    a.ReportEvent("level_start",
                  {{"level_number", "0"}, {"level_name", "Level01_BEACH"}, {"level_count", "0"}});
    a.ReportEvent("video_ads_available");
    b.Initialize();
    b.AddProgressionEvent(ProgressionStatus::Start, "1.0.0", "00001_BEACH");
    b.AddProgressionEvent(ProgressionStatus::Fail, "1.0.0", "00001_BEACH", "Killed_2", 4);

    const auto fileA = folder / LocalAnalyticsA::kFileName;
    const auto fileB = folder / LocalAnalyticsB::kFileName;
    EXPECT_TRUE(EventJournal::ReadFile(fileA).empty());  // buffered until a send
    a.SendEvents();
    const auto recordsA = EventJournal::ReadFile(fileA);
    ASSERT_EQ(recordsA.size(), 2u);
    EXPECT_EQ(recordsA[0].event, "level_start");
    EXPECT_EQ(recordsA[0].parameters.at("level_name"), "Level01_BEACH");
    EXPECT_EQ(recordsA[0].parameters.size(), 3u);
    EXPECT_EQ(recordsA[1].event, "video_ads_available");
    EXPECT_TRUE(recordsA[1].parameters.empty());
    // Not strictly less, since both events can fall within the same millisecond.
    EXPECT_LE(recordsA[0].timeMs, recordsA[1].timeMs);
    // The events kept in memory survive the send and equal the ones on file, times included.
    EXPECT_EQ(std::vector<EventRecord>(services.localAnalyticsA()->events().begin(),
                                       services.localAnalyticsA()->events().end()),
              recordsA);

    services.Shutdown();  // the exit flush
    const auto recordsB = EventJournal::ReadFile(fileB);
    // Initialize leaves a record of its own ahead of the two progression events, whereas
    // progressions() below counts only those two.
    ASSERT_EQ(recordsB.size(), 3u);
    EXPECT_EQ(recordsB[0].event, "initialize");
    // Arguments that were not given are absent from the record, not stored as empty text. A score
    // that was given is stored as text, "4" below.
    EXPECT_EQ(
        recordsB[1].parameters,
        (EventParameters{{"status", "start"}, {"progression01", "1.0.0"}, {"progression02", "00001_BEACH"}}));
    EXPECT_EQ(recordsB[2].parameters, (EventParameters{{"status", "fail"},
                                                       {"progression01", "1.0.0"},
                                                       {"progression02", "00001_BEACH"},
                                                       {"progression03", "Killed_2"},
                                                       {"score", "4"}}));
    ASSERT_EQ(services.localAnalyticsB()->progressions().size(), 2u);
    EXPECT_EQ(services.localAnalyticsB()->progressions()[1].score, 4);
}

TEST_F(AnalyticsTest, IntervalFlushAndAttribution) {
    LocalAttribution attribution(folder / LocalAttribution::kFileName, nullptr, 1.0f);
    attribution.Start();  // before Initialize: refused
    EXPECT_FALSE(attribution.started());
    attribution.Initialize("devkey123", "");
    attribution.Start();
    EXPECT_TRUE(attribution.started());
    const auto records = EventJournal::ReadFile(folder / LocalAttribution::kFileName);
    // One record for Initialize and one for the accepted Start; the refused Start left none. They
    // are on file although Update was never called, so attribution does not wait for the interval
    // here.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].parameters.at("devKey"), "devkey123");
    EXPECT_EQ(records[1].event, "start");

    LocalAnalyticsA a(folder / LocalAnalyticsA::kFileName, nullptr, 1.0f);
    a.ReportEvent("tick");
    // 0.5 s is below the 1 s interval, so the event stays pending; 0.6 s more make 1.1 s and
    // trigger the flush.
    a.Update(0.5f);
    EXPECT_EQ(a.journal().pendingCount(), 1u);
    a.Update(0.6f);
    EXPECT_EQ(a.journal().pendingCount(), 0u);
    EXPECT_EQ(EventJournal::ReadFile(folder / LocalAnalyticsA::kFileName).size(), 1u);
}

TEST_F(AnalyticsTest, TornLastLineIsSkippedAndNeverSwallowsTheNextOne) {
    const auto file = folder / "journal.jsonl";
    {
        // Each writer lives in its own scope, so it is finished before the next one opens the
        // file.
        EventJournal journal(file);
        journal.Add(EventRecord{1000, "first", {{"k", "v"}}});
        journal.Flush();
    }
    {
        std::ofstream torn(file, std::ios::app);
        // Ends inside a string and without a newline, like a write cut off halfway.
        torn << R"({"time":"1970-01-01T00:00:01.000Z","ms":1000,"event":"tor)";
    }
    // A plain append would glue the new record onto the torn text and lose both. The journal has
    // to end that line first, which leaves one bad line and two good records.
    EventJournal journal(file);
    // A record takes exactly one line, so a newline inside a value has to be escaped on the way
    // out and restored on reading.
    journal.Add(EventRecord{2000, "second", {{"text", "with \"quotes\" and \n line"}}});
    journal.Flush();
    std::size_t bad = 0;
    const auto records = EventJournal::ReadFile(file, &bad);
    EXPECT_EQ(bad, 1u);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].event, "first");
    EXPECT_EQ(records[1].event, "second");
    EXPECT_EQ(records[1].parameters.at("text"), "with \"quotes\" and \n line");
}

// A child reports events and flushes every few; each flush that returned is acknowledged through a pipe.
TEST_F(AnalyticsTest, KilledProcessLosesAtMostTheUnflushedBuffer) {
    const auto file = folder / LocalAnalyticsA::kFileName;
    // Index of the first event the next child reports. It equals the number of records on file, so
    // record i always carries the number i.
    int expectedNext = 0;
    for (int round = 0; round < 4; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never gets back to the test framework: its loop ends only by the kill or by
        // _exit, which skips the cleanup of what it inherited from the parent.
        if (child == 0) {
            close(fds[0]);
            LocalAnalyticsA analytics(file);
            for (int i = expectedNext;; ++i) {
                analytics.ReportEvent("e", {{"i", std::to_string(i)}});
                if (i % 3 == 2) {
                    analytics.SendEvents();
                    // Written only after SendEvents has returned, so an index in the pipe vouches
                    // for every event up to it.
                    if (write(fds[1], &i, sizeof i) != sizeof i)
                        _exit(3);
                }
            }
        }
        // The parent must give up its own write end. Otherwise the draining loop below would never
        // see the end of the pipe and would block for ever.
        close(fds[1]);
        int acked = -1;
        // Waits for 4, 9, 14 and then 19 acknowledgements, so the kills hit files of different
        // lengths.
        for (int got = 0; got < 4 + round * 5; ++got)
            ASSERT_EQ(read(fds[0], &acked, sizeof acked), static_cast<ssize_t>(sizeof acked));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        // Picks up acknowledgements sent between the last read and the kill. The loop stops when
        // read returns 0, as the last write end closed with the child.
        for (int more = 0; read(fds[0], &more, sizeof more) == sizeof more;)
            acked = more;
        close(fds[0]);

        std::size_t bad = 0;
        const auto records = EventJournal::ReadFile(file, &bad);
        EXPECT_LE(bad, static_cast<std::size_t>(round + 1));  // at most one torn line per kill
        // Indices start at 0, so an acknowledged 11 means at least 12 records. There may be more,
        // as a flush can reach the file just before its acknowledgement is sent.
        ASSERT_GE(records.size(), static_cast<std::size_t>(acked + 1));
        // Every event in order, none missing up to the last acknowledged flush.
        for (int i = 0; i <= acked; ++i)
            ASSERT_EQ(records[static_cast<std::size_t>(i)].parameters.at("i"), std::to_string(i))
                << "round " << round;
        // Counts what is on file, acknowledged or not. If 11 was the last acknowledged but 12 to
        // 14 were written too, the next child starts at 15 and no number repeats.
        expectedNext = static_cast<int>(records.size());
    }
}

// Returns raw lines instead of parsed records, so an empty line shows up. The newline that ends
// the file does not count as one more line.
std::vector<std::string> LinesOf(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Start after start, the journal appends to the same file: no empty line between the runs.
TEST_F(AnalyticsTest, EveryStartAppendsWithoutABlankLine) {
    const auto file = folder / "journal.jsonl";
    for (int run = 0; run < 3; ++run) {
        // A new journal on the same path stands for a new start of the program.
        EventJournal journal(file);
        journal.Add(EventRecord{1000 + run, "run", {}});
        EXPECT_TRUE(journal.Flush());
    }
    const auto lines = LinesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_FALSE(line.empty());
}

// A disk that fills up: the write that cannot finish is taken back (no torn line is left), the records
// wait for the next try, at most `kMemoryLimit` of them, and all that waited is written once there is
// room again.
TEST_F(AnalyticsTest, AFullDiskLeavesNoTornLineAndTheBufferStaysBounded) {
    const auto file = folder / "journal.jsonl";
    EventJournal journal(file);
    journal.Add(EventRecord{1000, "before", {}});
    ASSERT_TRUE(journal.Flush());
    // The length to which the failed write has to bring the file back.
    const auto sizeBefore = std::filesystem::file_size(file);
    {
        // Room for part of a line only: the write is cut short.
        engine::testing::ScopedFullDisk full(sizeBefore + 40);
        // The text alone is 200 characters, so the line cannot fit into the 40 bytes left.
        journal.Add(EventRecord{2000, "during", {{"text", std::string(200, 'x')}}});
        EXPECT_FALSE(journal.Flush());
        EXPECT_EQ(std::filesystem::file_size(file), sizeBefore) << "a torn line was left behind";
        // With "during" still waiting, this makes kMemoryLimit + 6 records. Six must go: "during"
        // and the first five of "more".
        for (std::size_t i = 0; i < EventJournal::kMemoryLimit + 5; ++i)
            journal.Add(EventRecord{3000, "more", {}});
        EXPECT_EQ(journal.pendingCount(), EventJournal::kMemoryLimit);
        EXPECT_EQ(journal.droppedCount(), 6u) << "the oldest unwritten records go first";
        EXPECT_FALSE(journal.Flush());
    }
    ASSERT_TRUE(journal.Flush());
    // The sync can still be running when Flush returns, so the count is read only after waiting
    // for it. Two flushes have succeeded by now.
    EXPECT_TRUE(journal.WaitForSync());
    EXPECT_GE(journal.syncCount(), 2);
    std::size_t bad = 0;
    const auto records = EventJournal::ReadFile(file, &bad);
    EXPECT_EQ(bad, 0u);
    // The one record from before plus a full buffer; "during" was the oldest waiting and is gone.
    ASSERT_EQ(records.size(), 1 + EventJournal::kMemoryLimit);
    EXPECT_EQ(records.front().event, "before");
    EXPECT_EQ(records.back().event, "more");
}

// The public flush of the device services (a level's end, a pause, a quit) writes every journal now.
TEST_F(AnalyticsTest, FlushingTheServicesWritesEveryJournalAtOnce) {
    PlatformSettings settings;
    settings.dataFolder = folder;
    // So long an interval, with no Update at all, rules out a timed flush as the reason the files
    // fill.
    settings.analyticsFlushSeconds = 1000.0f;
    PlatformServices services(settings);
    services.analyticsA().ReportEvent("level_finish", {{"level_number", "3"}});
    services.analyticsB().AddProgressionEvent(ProgressionStatus::Complete, "1.0.0", "00004_CUBEPLUS");
    EXPECT_TRUE(EventJournal::ReadFile(folder / LocalAnalyticsA::kFileName).empty());
    EXPECT_TRUE(services.FlushJournals());
    EXPECT_EQ(EventJournal::ReadFile(folder / LocalAnalyticsA::kFileName).size(), 1u);
    EXPECT_EQ(EventJournal::ReadFile(folder / LocalAnalyticsB::kFileName).size(), 1u);
}

enum class OddKind { Pipe, Device, Folder };

struct OddJournal {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    OddKind kind;
};

class OddJournalTest : public AnalyticsTest, public ::testing::WithParamInterface<OddJournal> {};

// Only a regular file takes a journal: a pipe in its place (which would block the sync, and the quit
// that waits for it, for ever), a device (which would swallow the records) or a folder fails the flush at
// once, the records wait for the next try, and the journal goes without waiting on anything.
TEST_P(OddJournalTest, FailsTheFlushAtOnceAndKeepsTheRecords) {
    // Created by hand, because the odd entry must be in place before the journal looks at the
    // path.
    std::filesystem::create_directories(folder);
    const auto file = folder / "analytics-a.jsonl";
    switch (GetParam().kind) {
        case OddKind::Pipe:
            // Opening a pipe for writing normally blocks until a reader comes, and here none does.
            ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
            break;
        case OddKind::Device:
            // Writes to this device succeed and vanish, so a journal that trusted the write result
            // would drop its records. The path is a link, so what counts is the file it leads to.
            std::filesystem::create_symlink("/dev/null", file);
            break;
        case OddKind::Folder:
            std::filesystem::create_directory(file);
            break;
    }
    // The time limit turns a hang into a failed test instead of a stalled run.
    const auto outcome = engine::testing::RunWithin(std::chrono::seconds(20), [&] {
        EventJournal journal(file);
        journal.Add(EventRecord{1000, "kept", {}});
        EXPECT_FALSE(journal.Flush());
        EXPECT_EQ(journal.pendingCount(), 1u);
        // Nothing was written, so there is no sync to wait for and the call succeeds.
        EXPECT_TRUE(journal.WaitForSync());
        // Reading has to cope with the odd entry as well, and must not block on the pipe.
        EXPECT_TRUE(EventJournal::ReadFile(file).empty());
    });
    EXPECT_EQ(outcome, engine::testing::Outcome::Passed)
        << (outcome == engine::testing::Outcome::Hung ? "hung" : "");
}

INSTANTIATE_TEST_SUITE_P(Files, OddJournalTest,
                         ::testing::Values(OddJournal{"Pipe", OddKind::Pipe},
                                           OddJournal{"Device", OddKind::Device},
                                           OddJournal{"Folder", OddKind::Folder}),
                         [](const ::testing::TestParamInfo<OddJournal>& odd) {
                             return std::string(odd.param.name);
                         });

}  // namespace
}  // namespace engine::platform
