#pragma once

#include "engine/platform/AnalyticsA.h"
#include "engine/platform/EventJournal.h"

namespace engine::platform {

/// Analytics service A on a desktop: every event becomes a record of the journal file
/// "analytics-a.jsonl" in the data folder (`event` = the name, `params` = the parameters).
class LocalAnalyticsA final : public AnalyticsA {
public:
    static constexpr const char* kFileName = "analytics-a.jsonl";

    /// `file` empty: memory only.
    explicit LocalAnalyticsA(std::filesystem::path file = {}, const Log* log = nullptr,
                             float flushIntervalSeconds = 30.0f);
    ~LocalAnalyticsA() override;

    void ReportEvent(std::string_view name) override;
    void ReportEvent(std::string_view name, const EventParameters& parameters) override;
    void SendEvents() override;
    void Update(float realDeltaSeconds) override { journal_.Update(realDeltaSeconds); }
    void Shutdown() override { journal_.Flush(); }
    bool FlushJournal(bool waitForDisk) override {
        const bool written = journal_.Flush();
        return (!waitForDisk || journal_.WaitForSync()) && written;
    }

    /// Every event reported so far, oldest first.
    const std::deque<EventRecord>& events() const { return journal_.records(); }
    /// How many times `SendEvents` was asked.
    int sendCount() const { return sendCount_; }
    const EventJournal& journal() const { return journal_; }

private:
    EventJournal journal_;
    int sendCount_ = 0;
};

}  // namespace engine::platform
