#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/EventParameters.h"

namespace engine::platform {

/// One analytics or attribution record: written as one JSON line,
/// `{"time":"2026-01-05T10:00:00.123Z","ms":1767607200123,"event":"level_start","params":{...}}`.
struct EventRecord {
    std::int64_t timeMs = 0;  ///< UTC milliseconds since 1970
    std::string event;
    EventParameters parameters;

    bool operator==(const EventRecord&) const = default;
};

}  // namespace engine::platform
