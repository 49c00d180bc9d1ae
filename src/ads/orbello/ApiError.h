#pragma once

#include <cstdint>
#include <string>

namespace Orbello {

/// Why a request of the SDK failed; every error callback gets one.
struct ApiError {
    /// The request reached no answer, or the answer was an HTTP error.
    static constexpr std::int64_t kErrorRequestFailed = -1;
    static constexpr std::int64_t ErrorNotInitialized = -1002;
    static constexpr std::int64_t ErrorServiceNotAvailable = -1003;
    /// The answer came but its body is not the JSON object the caller asked for.
    static constexpr std::int64_t ErrorInvalidResponse = -1004;

    /// The HTTP response code; 0 where no response exists.
    std::int64_t httpStatus = 0;
    std::int64_t errorCode = 0;
    std::string message;
};

}  // namespace Orbello
