#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/net/HttpResult.h"

namespace engine::net {

/// The outcome of one request; a value, valid after the completion returns.
struct HttpResponse {
    HttpResult result = HttpResult::NetworkError;
    /// The HTTP status code; 0 when no answer came.
    long statusCode = 0;
    std::vector<std::uint8_t> body;
    /// Why it failed, for logs and error records; empty on success.
    std::string error;

    bool Succeeded() const { return result == HttpResult::Success; }
    /// The body as text (bytes taken as UTF-8, unchanged).
    std::string Text() const { return {body.begin(), body.end()}; }
};

}  // namespace engine::net
