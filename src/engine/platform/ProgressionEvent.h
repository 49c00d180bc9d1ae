#pragma once

#include <optional>
#include <string>

#include "engine/platform/ProgressionStatus.h"

namespace engine::platform {

/// One progression event of analytics service B: a status, one to three texts (an empty text is absent;
/// texts after an absent one are ignored) and an optional integer score.
struct ProgressionEvent {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string progression01;
    std::string progression02;
    std::string progression03;
    std::optional<int> score;

    bool operator==(const ProgressionEvent&) const = default;
};

}  // namespace engine::platform
