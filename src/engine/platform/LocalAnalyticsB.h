#pragma once

#include <vector>

#include "engine/platform/AnalyticsB.h"
#include "engine/platform/EventJournal.h"

namespace engine::platform {

/// Analytics service B on a desktop: each progression event becomes a "progression" record of
/// "analytics-b.jsonl" with the parameters "status", "progression01".."progression03" (the given ones)
/// and "score" (when given); `Initialize` writes an "initialize" record.
class LocalAnalyticsB final : public AnalyticsB {
public:
    static constexpr const char* kFileName = "analytics-b.jsonl";

    explicit LocalAnalyticsB(std::filesystem::path file = {}, const Log* log = nullptr,
                             float flushIntervalSeconds = 30.0f);
    ~LocalAnalyticsB() override;

    using AnalyticsB::AddProgressionEvent;
    void Initialize() override;
    bool initialized() const override { return initializeCount_ > 0; }
    void AddProgressionEvent(const ProgressionEvent& event) override;
    void Update(float realDeltaSeconds) override { journal_.Update(realDeltaSeconds); }
    void Shutdown() override { journal_.Flush(); }
    bool FlushJournal(bool waitForDisk) override {
        const bool written = journal_.Flush();
        return (!waitForDisk || journal_.WaitForSync()) && written;
    }
    void Flush() { journal_.Flush(); }

    /// Every progression event so far, oldest first.
    const std::vector<ProgressionEvent>& progressions() const { return progressions_; }
    int initializeCount() const { return initializeCount_; }
    const EventJournal& journal() const { return journal_; }

    /// The record of a progression event, as written to the file.
    static EventRecord ToRecord(const ProgressionEvent& event);

private:
    EventJournal journal_;
    std::vector<ProgressionEvent> progressions_;
    int initializeCount_ = 0;
};

}  // namespace engine::platform
