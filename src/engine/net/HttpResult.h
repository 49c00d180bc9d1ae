#pragma once

#include <string_view>

namespace engine::net {

/// How a request ended.
enum class HttpResult {
    Success,       ///< an HTTP answer with a status below 400
    HttpError,     ///< an HTTP answer with a status of 400 or more; the body is still there
    NetworkError,  ///< no answer: refused connection, unknown host, TLS failure, broken transfer
    TimedOut,      ///< the connect or the total time-out ran out
    BodyTooLarge,  ///< the body passed the request's limit; the transfer was stopped
    Refused,       ///< never sent: the request itself is malformed (bad address or header)
    Cancelled,     ///< the client was told to drop it (never reported through a completion)
};

std::string_view HttpResultName(HttpResult result);

}  // namespace engine::net
