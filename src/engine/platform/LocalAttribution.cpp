/*
 * Journals the attribution steps in a fixed order: `Initialize` must come first, then `Start`
 * takes effect once.
 */
#include "engine/platform/LocalAttribution.h"

#include "engine/core/Log.h"

namespace engine::platform {

LocalAttribution::LocalAttribution(std::filesystem::path file, const Log* log, float flushIntervalSeconds)
    : journal_(std::move(file), log, flushIntervalSeconds), log_(log) {}

LocalAttribution::~LocalAttribution() {
    journal_.Flush();
}

// A second call overwrites the stored key and id and adds another record.
void LocalAttribution::Initialize(std::string_view devKey, std::string_view appId) {
    devKey_ = devKey;
    appId_ = appId;
    initialized_ = true;
    journal_.Add(EventRecord{0, "initialize", {{"devKey", devKey_}, {"appId", appId_}}});
}

void LocalAttribution::Start() {
    if (!initialized_) {
        if (log_)
            log_->Warning("attribution: Start before Initialize ignored");
        return;
    }
    // Repeated starts add no record.
    if (started_)
        return;
    started_ = true;
    journal_.Add(EventRecord{0, "start", {}});
    // Writes the start record now, along with whatever was still buffered.
    journal_.Flush();
}

}  // namespace engine::platform
