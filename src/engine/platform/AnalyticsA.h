#pragma once

#include <string_view>

#include "engine/platform/EventParameters.h"
#include "engine/platform/PlatformService.h"

namespace engine::platform {

/// Analytics service A: named events, with or without text parameters, buffered by the service until it
/// sends them (on `SendEvents`, on its own interval and at exit). Main thread only.
class AnalyticsA : public PlatformService {
public:
    /// Reports an event by its name alone.
    virtual void ReportEvent(std::string_view name) = 0;
    /// Reports an event with text parameters (copied: the caller may clear its map right after).
    virtual void ReportEvent(std::string_view name, const EventParameters& parameters) = 0;
    /// Sends the buffered events now.
    virtual void SendEvents() = 0;
};

}  // namespace engine::platform
