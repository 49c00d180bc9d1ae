/*
 * Keeps each progression event twice: as given in `progressions_`, and converted by `ToRecord`
 * into a text record for the journal. Initialization is counted and journaled too.
 */
#include "engine/platform/LocalAnalyticsB.h"

namespace engine::platform {

LocalAnalyticsB::LocalAnalyticsB(std::filesystem::path file, const Log* log, float flushIntervalSeconds)
    : journal_(std::move(file), log, flushIntervalSeconds) {}

LocalAnalyticsB::~LocalAnalyticsB() {
    journal_.Flush();
}

void LocalAnalyticsB::Initialize() {
    ++initializeCount_;
    journal_.Add(EventRecord{0, "initialize", {}});
}

// With texts "w1", "" and "boss" only progression01 = "w1" is written, because the loop stops at
// the first empty one.
EventRecord LocalAnalyticsB::ToRecord(const ProgressionEvent& event) {
    EventRecord record{0, "progression", {}};
    record.parameters["status"] = std::string(ProgressionStatusName(event.status));
    // The texts form a path: a missing one ends it.
    const std::string* texts[] = {&event.progression01, &event.progression02, &event.progression03};
    const char* names[] = {"progression01", "progression02", "progression03"};
    for (int i = 0; i < 3 && !texts[i]->empty(); ++i)
        record.parameters[names[i]] = *texts[i];
    // Tests whether a score is present, not its value: a given score of 0 is still written.
    if (event.score)
        record.parameters["score"] = std::to_string(*event.score);
    return record;
}

void LocalAnalyticsB::AddProgressionEvent(const ProgressionEvent& event) {
    progressions_.push_back(event);
    journal_.Add(ToRecord(event));
}

}  // namespace engine::platform
