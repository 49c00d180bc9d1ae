#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

/// Redirects are followed by the client itself, hop by hop, rather than by libcurl, so that each hop is
/// judged before it is sent: only to http and https, never from https down to http, the request's own
/// headers only to the host that was asked, at most `HttpRequest::kMaxRedirects` hops, and all hops
/// within the one time-out of the request.
class HttpRedirect {
public:
    using Clock = std::chrono::steady_clock;

    /// Starts the bookkeeping for `request`, sent now.
    HttpRedirect(const HttpRequest& request, Clock::time_point now);

    /// The answer `response` to the current hop came with `location` (libcurl's resolved Location, empty
    /// when none). True with `next` set when the request goes on there; false when `response` is final,
    /// in which case a refused or timed-out hop has been written into it.
    bool Follow(HttpResponse& response, std::string_view location, Clock::time_point now, HttpRequest& next);

    static bool IsRedirectStatus(long statusCode);
    /// Same scheme, host (case-insensitive) and port, default ports filled in.
    static bool SameOrigin(std::string_view a, std::string_view b);
    /// "https", "http" or another scheme in lower case; empty for an address that does not parse.
    static std::string SchemeOf(std::string_view url);

private:
    HttpRequest current_;
    Clock::time_point deadline_;
    int hops_ = 0;
};

}  // namespace engine::net
