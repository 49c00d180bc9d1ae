/*
 * Checks what the store keeps when its process is killed or its file is damaged. A forked child
 * writes keys and acknowledges them through a pipe until the parent kills it; the parent then
 * reopens the same file and looks for every acknowledged key. The second half puts broken content
 * in the store's place and expects it moved aside byte for byte, with a working empty store left
 * behind.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreTestFolder.h"

namespace engine {
namespace {

using OpenStatus = KeyValueStore::OpenStatus;

// The round is part of the key, as in "r2_17", so a later round never overwrites the keys of an
// earlier one and all of them can be checked again.
std::string KeyOf(int round, std::int32_t i) {
    return "r" + std::to_string(round) + "_" + std::to_string(i);
}

// The child sets keys in a loop and reports each set that returned through the pipe; it never stops by
// itself.
[[noreturn]] void SetKeysForever(const std::filesystem::path& path, int round, int reportFd) {
    auto opened = KeyValueStore::Open(path);
    // Each failure has its own exit code (2 open, 1 set, 3 pipe), which the parent prints when the
    // child ended without a signal. _exit skips the exit handlers and stream buffers inherited
    // from the test process.
    if (opened.status == OpenStatus::InMemory || opened.status == OpenStatus::Recovered)
        _exit(2);
    for (std::int32_t i = 0;; ++i) {
        // The order matters: numbered key, then "last", then the acknowledgement. A kill between
        // the two sets leaves "last" at the acknowledged key, and a kill just before the write
        // leaves it one ahead.
        if (!opened.store->SetInt(KeyOf(round, i), i) || !opened.store->SetString("last", KeyOf(round, i)))
            _exit(1);
        if (write(reportFd, &i, sizeof i) != sizeof i)
            _exit(3);
    }
}

// Reads acknowledgements until `count` have come (or the child is gone); returns the highest.
std::int32_t ReadAcks(int fd, int count) {
    // Stays -1 when nothing was read, which the caller tells apart from index 0.
    std::int32_t last = -1;
    // A negative count means no limit: the loop then ends only at the end of the pipe or on an
    // error.
    for (int got = 0; count < 0 || got < count; ++got) {
        std::int32_t value = 0;
        const ssize_t n = read(fd, &value, sizeof value);
        if (n < 0 && errno == EINTR) {
            // Cancels the loop's ++got, so an interrupted read is not counted as an
            // acknowledgement.
            --got;
            continue;
        }
        if (n != sizeof value)
            break;
        last = value;
    }
    return last;
}

TEST(KeyValueStoreDurabilityTest, EverySetThatReturnedSurvivesSigkill) {
    testing::StoreTestFolder folder;
    const auto path = folder.path / "progress.db";
    constexpr int kRounds = 6;
    std::vector<std::int32_t> lastAcked(kRounds, -1);

    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SetKeysForever(path, round, fds[1]);
        }
        // While the parent held its own write end open, the unlimited read after the kill would
        // never see the end of the pipe.
        close(fds[1]);
        // Kill at a different point of the loop each round, most likely in the middle of a commit.
        const std::int32_t beforeKill = ReadAcks(fds[0], 5 + round * 9);
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        // Sets acknowledged after our count but before the kill count too.
        const std::int32_t afterKill = ReadAcks(fds[0], -1);
        // With 5 acknowledgements counted in round 0, beforeKill is 4; if 5 and 6 were still in
        // the pipe, the result is 6. An empty pipe gives -1 and the counted value stands.
        lastAcked[round] = afterKill >= 0 ? afterKill : beforeKill;
        close(fds[0]);

        auto opened = KeyValueStore::Open(path);
        ASSERT_EQ(opened.status, OpenStatus::Opened) << opened.message;
        // Earlier rounds are read again too, since each kill and reopening could also harm older
        // keys. The default of -1 never equals an index, so a missing key fails the comparison.
        for (int r = 0; r <= round; ++r) {
            for (std::int32_t i = 0; i <= lastAcked[r]; ++i)
                ASSERT_EQ(opened.store->GetInt(KeyOf(r, i), -1), i)
                    << "round " << round << " lost " << KeyOf(r, i);
        }
        // At most the one set in flight at the kill went further than the acknowledgements.
        const std::string last = opened.store->GetString("last");
        EXPECT_TRUE(last == KeyOf(round, lastAcked[round]) || last == KeyOf(round, lastAcked[round] + 1))
            << last;
    }
}

struct BrokenFileCase {
    const char* name;
    std::string content;
};

class KeyValueStoreRecoveryTest : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(KeyValueStoreRecoveryTest, FileThatIsNotADatabaseIsMovedAsideAndTheStoreStartsEmpty) {
    testing::StoreTestFolder folder;
    const auto path = folder.path / "progress.db";
    {
        std::ofstream out(path, std::ios::binary);
        out << GetParam().content;
    }
    auto opened = KeyValueStore::Open(path);
    ASSERT_EQ(opened.status, OpenStatus::Recovered) << opened.message;
    EXPECT_NE(opened.message.find("moved it to"), std::string::npos) << opened.message;
    ASSERT_TRUE(std::filesystem::exists(opened.movedAsidePath));
    std::ifstream aside(opened.movedAsidePath, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, GetParam().content);  // never deleted, never changed

    EXPECT_FALSE(opened.store->HasKey("CUR_LEVEL"));
    EXPECT_EQ(opened.store->GetString("NAME", "Nickname"), "Nickname");
    ASSERT_TRUE(opened.store->SetInt("CUR_LEVEL", 2));
    // Closes the store first, so the second opening has to find the value in the file and not in a
    // live store.
    opened.store.reset();
    auto again = KeyValueStore::Open(path);
    EXPECT_EQ(again.status, OpenStatus::Opened) << again.message;
    EXPECT_EQ(again.store->GetInt("CUR_LEVEL"), 2);
}

// Builds a real store of 200 entries with 200-byte values, about 40,000 bytes in values alone, so
// that plenty of the file lies beyond offset 4096. From there every seventh byte is overwritten.
// The inner scope closes the store before the file is read.
std::string CorruptedDatabase() {
    testing::StoreTestFolder folder;
    const auto path = folder.path / "real.db";
    {
        auto opened = KeyValueStore::Open(path);
        for (int i = 0; i < 200; ++i)
            opened.store->SetString("key" + std::to_string(i), std::string(200, 'v'));
        opened.store->Save();
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Keep the valid header, scribble over the pages behind it.
    for (std::size_t i = 4096; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// The header row passes its length of 16 because a plain C string would stop before the zero byte
// that belongs to the header.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, KeyValueStoreRecoveryTest,
                         ::testing::Values(BrokenFileCase{"Text", "CUR_LEVEL=3\nNAME=Ada\n"},
                                           BrokenFileCase{"Zeros", std::string(8192, '\0')},
                                           BrokenFileCase{"HeaderOnly", std::string("SQLite format 3\0", 16)},
                                           BrokenFileCase{"ScribbledPages", CorruptedDatabase()}),
                         [](const ::testing::TestParamInfo<BrokenFileCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace
}  // namespace engine
