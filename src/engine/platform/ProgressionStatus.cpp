/*
 * Maps a progression status to its fixed lowercase text; a value outside the enumerators leaves
 * the switch and reads as "start".
 */
#include "engine/platform/ProgressionStatus.h"

namespace engine::platform {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

}  // namespace engine::platform
