#include "engine/platform/EventJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine::platform {

namespace {

std::string IsoTime(std::int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    const auto millis = static_cast<int>(ms % 1000);
    std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis < 0 ? 0 : millis);
    return text;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// True when the file is empty or ends with a line feed; a torn tail from a crash must not swallow
// the next line, so the caller then starts with one. The handle must be readable: a failed read would
// count as a torn tail and add an empty line at every start.
bool EndsCleanly(int fd, off_t size) {
    if (size <= 0)
        return true;
    char last = '\n';
    return ::pread(fd, &last, 1, size - 1) == 1 && last == '\n';
}

// Opens the journal without ever waiting on it: a pipe or a device in its place would block an open or a
// write for ever, so only a regular file is kept open. -1 with errno set otherwise.
int OpenRegularFile(const std::filesystem::path& file, int flags) {
    const int fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return fd;
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path file, const Log* log, float flushIntervalSeconds)
    : file_(std::move(file)), log_(log), flushIntervalSeconds_(flushIntervalSeconds) {}

EventJournal::~EventJournal() {
    Flush();
    {
        std::lock_guard lock(syncMutex_);
        stopSyncs_ = true;
    }
    syncWake_.notify_all();
    if (syncThread_.joinable())
        syncThread_.join();
}

bool EventJournal::SyncFile() const {
    // A sync through any handle of the file writes its data out; the writer's handle is long closed.
    const int fd = OpenRegularFile(file_, O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void EventJournal::RequestSync() {
    std::unique_lock lock(syncMutex_);
    ++syncsAsked_;
    if (!syncThread_.joinable()) {
        try {
            syncThread_ = std::thread([this] { RunSyncs(); });
        } catch (const std::system_error&) {
            // No thread to be had: sync here rather than not at all.
            SyncUnlocked(lock);
            return;
        }
    }
    syncWake_.notify_one();
}

void EventJournal::RunSyncs() {
    std::unique_lock lock(syncMutex_);
    while (true) {
        syncWake_.wait(lock, [this] { return stopSyncs_ || syncsRun_ < syncsAsked_; });
        if (syncsRun_ == syncsAsked_ && stopSyncs_)
            return;
        SyncUnlocked(lock);
    }
}

void EventJournal::SyncUnlocked(std::unique_lock<std::mutex>& lock) {
    // One sync covers every write asked for before it starts.
    const std::uint64_t covered = syncsAsked_;
    lock.unlock();
    const bool synced = SyncFile();
    lock.lock();
    syncFailed_ = syncFailed_ || !synced;
    syncsRun_ = covered;
    ++syncsDone_;
    syncDoneWake_.notify_all();
}

bool EventJournal::WaitForSync() {
    std::unique_lock lock(syncMutex_);
    const std::uint64_t target = syncsAsked_;
    syncDoneWake_.wait(lock, [&] { return syncsRun_ >= target; });
    return !std::exchange(syncFailed_, false);
}

std::int64_t EventJournal::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void EventJournal::Add(EventRecord record) {
    if (record.timeMs == 0)
        record.timeMs = NowMs();
    records_.push_back(record);
    if (records_.size() > kMemoryLimit)
        records_.pop_front();
    pending_.push_back(std::move(record));
    // A file that cannot be written for a long time must not grow the memory without bound.
    if (pending_.size() > kMemoryLimit) {
        pending_.pop_front();
        ++dropped_;
    }
}

std::string EventJournal::FormatLine(const EventRecord& record) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : record.parameters)
        params[name] = value;
    nlohmann::ordered_json line;
    line["time"] = IsoTime(record.timeMs);
    line["ms"] = record.timeMs;
    line["event"] = record.event;
    line["params"] = params;
    // Invalid UTF-8 in a parameter is replaced, never a throw in the middle of a flush.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool EventJournal::Flush() {
    sinceFlush_ = 0.0f;
    if (pending_.empty() || file_.empty()) {
        pending_.clear();
        return true;
    }
    auto fail = [&](const std::string& what) {
        if (log_)
            log_->Warning("analytics: cannot write " + file_.string() + ": " + what +
                          " (events kept for the next try)");
        return false;
    };
    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    const int fd = OpenRegularFile(file_, O_RDWR | O_CREAT | O_APPEND);
    if (fd < 0)
        return fail(errno == EINVAL ? "not a regular file" : std::strerror(errno));
    const off_t sizeBefore = ::lseek(fd, 0, SEEK_END);
    std::string data;
    if (!checkedTail_ && !EndsCleanly(fd, sizeBefore))
        data += '\n';
    for (const auto& record : pending_) {
        data += FormatLine(record);
        data += '\n';
    }
    const bool written = WriteAll(fd, data);
    const std::string error = written ? std::string() : std::strerror(errno);
    // A write cut short (a full disk) would leave a torn line: take it back off, so the file ends where
    // it did and the next try starts on a clean line.
    const bool clean = written || (sizeBefore >= 0 && ::ftruncate(fd, sizeBefore) == 0);
    ::close(fd);
    checkedTail_ = written || (clean && checkedTail_);
    if (!written)
        return fail(error);
    pending_.clear();
    RequestSync();
    return true;
}

void EventJournal::Update(float realDeltaSeconds) {
    sinceFlush_ += realDeltaSeconds;
    if (flushIntervalSeconds_ > 0.0f && sinceFlush_ >= flushIntervalSeconds_)
        Flush();
}

std::vector<EventRecord> EventJournal::ReadFile(const std::filesystem::path& file, std::size_t* outBadLines) {
    std::vector<EventRecord> out;
    std::size_t bad = 0;
    std::error_code notThere;
    if (!std::filesystem::is_regular_file(file, notThere))
        return out;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("event") ||
            !json["event"].is_string() || !json.contains("ms") || !json["ms"].is_number_integer()) {
            ++bad;
            continue;
        }
        EventRecord record;
        record.timeMs = json["ms"].get<std::int64_t>();
        record.event = json["event"].get<std::string>();
        if (const auto params = json.find("params"); params != json.end() && params->is_object()) {
            for (const auto& [name, value] : params->items()) {
                if (value.is_string())
                    record.parameters[name] = value.get<std::string>();
            }
        }
        out.push_back(std::move(record));
    }
    if (outBadLines)
        *outBadLines = bad;
    return out;
}

}  // namespace engine::platform
