#pragma once

#include <string_view>

namespace engine::platform {

/// The status of a progression event of analytics service B.
enum class ProgressionStatus { Start, Complete, Fail };

/// "start", "complete", "fail": the text written to the event files.
std::string_view ProgressionStatusName(ProgressionStatus status);

}  // namespace engine::platform
