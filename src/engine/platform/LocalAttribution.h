/*
 * Declares an attribution service that holds its state in two flags and passes its records to a
 * journal; updates, shutdown and flushes all go straight to that journal.
 */
#pragma once

#include <string>

#include "engine/platform/Attribution.h"
#include "engine/platform/EventJournal.h"

namespace engine::platform {

/// The attribution service on a desktop: "initialize" (params "devKey", "appId") and "start" records in
/// "attribution.jsonl". `Start` before `Initialize` is refused and logged.
class LocalAttribution final : public Attribution {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    explicit LocalAttribution(std::filesystem::path file = {}, const Log* log = nullptr,
                              float flushIntervalSeconds = 30.0f);
    ~LocalAttribution() override;

    void Initialize(std::string_view devKey, std::string_view appId) override;
    void Start() override;
    // Stays false after a refused `Start`, and never goes back to false once set.
    bool started() const override { return started_; }
    void Update(float realDeltaSeconds) override { journal_.Update(realDeltaSeconds); }
    void Shutdown() override { journal_.Flush(); }
    bool FlushJournal(bool waitForDisk) override {
        // Flushed first, since the wait covers only syncs already asked for. The wait stands left
        // of `written`, so a failed write doesn't skip waiting for earlier syncs.
        const bool written = journal_.Flush();
        return (!waitForDisk || journal_.WaitForSync()) && written;
    }

    bool initialized() const { return initialized_; }
    const std::string& devKey() const { return devKey_; }
    const std::string& appId() const { return appId_; }
    const EventJournal& journal() const { return journal_; }

private:
    EventJournal journal_;
    // Not owned and may be null; `Start` checks it before logging.
    const Log* log_;
    std::string devKey_;
    std::string appId_;
    bool initialized_ = false;
    bool started_ = false;
};

}  // namespace engine::platform
