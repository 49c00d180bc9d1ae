#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/EventRecord.h"

namespace engine {
class Log;
}

namespace engine::platform {

/// The buffer and file of one analytics service. Records wait in memory until `Flush`, which appends
/// them to the file as JSON lines in one write: from then on a killed process loses none of them. The
/// disk sync that guards them against a power cut runs on a thread of the journal's own, so the main
/// thread never waits for the disk (`WaitForSync` does, for a pause or a quit). A line torn by a crash
/// mid-write is completed with a line feed at the next start, so readers skip it and it never swallows
/// the next one; a write that fails half-way is cut back off the file, and its records are kept (at
/// most `kMemoryLimit`, the oldest dropped first) for the next try. Only a regular file is written: a
/// pipe, a device or a folder in its place fails the flush at once (nothing ever waits on it).
class EventJournal {
public:
    /// `file` may be empty (memory only). `log` may be null.
    explicit EventJournal(std::filesystem::path file, const Log* log = nullptr,
                          float flushIntervalSeconds = 30.0f);
    /// Writes what is buffered and waits for the last sync.
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    void Add(EventRecord record);
    /// Appends the buffer to the file and asks for a disk sync; on failure the buffer is kept for the
    /// next try (and logged).
    bool Flush();
    /// Blocks until every sync asked for so far has run; false when one failed.
    bool WaitForSync();
    /// Disk syncs made so far (each flush that wrote something asks for one).
    int syncCount() const { return syncsDone_.load(); }
    /// Records dropped because the buffer of unwritten ones was full.
    std::size_t droppedCount() const { return dropped_; }
    /// Flushes when the interval has passed since the last flush.
    void Update(float realDeltaSeconds);

    /// Every record added, flushed or not, oldest first (the newest `kMemoryLimit` only).
    const std::deque<EventRecord>& records() const { return records_; }
    std::size_t pendingCount() const { return pending_.size(); }
    const std::filesystem::path& file() const { return file_; }

    static constexpr std::size_t kMemoryLimit = 10000;

    /// The JSON line of a record, without the line feed.
    static std::string FormatLine(const EventRecord& record);
    /// Reads every well-formed line of a journal file; torn or malformed lines are counted and skipped.
    static std::vector<EventRecord> ReadFile(const std::filesystem::path& file,
                                             std::size_t* outBadLines = nullptr);
    /// The current UTC time in milliseconds.
    static std::int64_t NowMs();

private:
    void RequestSync();
    void RunSyncs();
    /// Runs one sync with `lock` released meanwhile, and notes it.
    void SyncUnlocked(std::unique_lock<std::mutex>& lock);
    bool SyncFile() const;

    std::filesystem::path file_;
    const Log* log_;
    float flushIntervalSeconds_;
    float sinceFlush_ = 0.0f;
    bool checkedTail_ = false;
    std::deque<EventRecord> records_;
    std::deque<EventRecord> pending_;
    std::size_t dropped_ = 0;

    // The sync thread: started at the first sync asked for.
    std::mutex syncMutex_;
    std::condition_variable syncWake_;
    std::condition_variable syncDoneWake_;
    std::uint64_t syncsAsked_ = 0;
    std::uint64_t syncsRun_ = 0;
    bool syncFailed_ = false;
    bool stopSyncs_ = false;
    std::atomic<int> syncsDone_{0};
    std::thread syncThread_;
};

}  // namespace engine::platform
