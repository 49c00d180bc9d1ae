#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PlatformService.h"
#include "engine/platform/ProgressionEvent.h"

namespace engine::platform {

/// Analytics service B: level progression events. It reads its own settings; `Initialize` takes none.
/// Events are buffered and written by the service (interval, exit). Main thread only.
class AnalyticsB : public PlatformService {
public:
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    /// Sends one progression event. Events sent before `Initialize` are kept and go out with the rest.
    virtual void AddProgressionEvent(const ProgressionEvent& event) = 0;

    // Convenience forms of the service's usual calls.
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02 = {}, std::string_view progression03 = {}) {
        AddProgressionEvent(ProgressionEvent{status, std::string(progression01), std::string(progression02),
                                             std::string(progression03), std::nullopt});
    }
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                             std::string_view progression02, std::string_view progression03, int score) {
        AddProgressionEvent(ProgressionEvent{status, std::string(progression01), std::string(progression02),
                                             std::string(progression03), score});
    }
};

}  // namespace engine::platform
