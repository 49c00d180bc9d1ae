/*
 * Turns each reported event into a journal record and leaves the buffering, timing and file
 * writing to `journal_`. `SendEvents` counts the request and flushes at once instead of waiting
 * for the interval.
 */
#include "engine/platform/LocalAnalyticsA.h"

namespace engine::platform {

LocalAnalyticsA::LocalAnalyticsA(std::filesystem::path file, const Log* log, float flushIntervalSeconds)
    : journal_(std::move(file), log, flushIntervalSeconds) {}

LocalAnalyticsA::~LocalAnalyticsA() {
    journal_.Flush();
}

void LocalAnalyticsA::ReportEvent(std::string_view name) {
    journal_.Add(EventRecord{0, std::string(name), {}});
}

// The parameters are copied into the record, so the caller's map stays untouched.
void LocalAnalyticsA::ReportEvent(std::string_view name, const EventParameters& parameters) {
    journal_.Add(EventRecord{0, std::string(name), parameters});
}

void LocalAnalyticsA::SendEvents() {
    ++sendCount_;
    journal_.Flush();
}

}  // namespace engine::platform
