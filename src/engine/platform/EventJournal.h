#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/EventRecord.h"

namespace engine {
class Log;
}

namespace engine::platform {

/// The buffer and file of one analytics service. Records wait in memory until `Flush`, which appends
/// them to the file as JSON lines in one write and syncs it: a crash loses at most the unflushed buffer,
/// and a line torn by a crash mid-write is skipped by readers and never glued to the next one.
class EventJournal {
public:
    /// `file` may be empty (memory only). `log` may be null.
    explicit EventJournal(std::filesystem::path file, const Log* log = nullptr,
                          float flushIntervalSeconds = 30.0f);

    void Add(EventRecord record);
    /// Appends the buffer to the file; on failure the buffer is kept for the next try (and logged).
    bool Flush();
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
    std::filesystem::path file_;
    const Log* log_;
    float flushIntervalSeconds_;
    float sinceFlush_ = 0.0f;
    bool checkedTail_ = false;
    std::deque<EventRecord> records_;
    std::vector<EventRecord> pending_;
};

}  // namespace engine::platform
