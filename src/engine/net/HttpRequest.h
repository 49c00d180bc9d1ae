#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpHeader.h"

namespace engine::net {

/// A GET request. Every request carries both time-outs and a body limit, so no server can hold a frame
/// loop or fill memory.
struct HttpRequest {
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kDefaultTimeout{30'000};
    static constexpr std::size_t kDefaultMaxBodyBytes = 8u * 1024u * 1024u;
    /// Longer time-outs are cut to this: a setting of years means a hung request, not patience.
    static constexpr std::chrono::milliseconds kMaxTimeout{300'000};
    /// Redirects followed before the request fails.
    static constexpr int kMaxRedirects = 5;

    std::string url;
    /// Sent in this order, after the client's own, and only to the host asked: a redirect to another
    /// host goes there without them. A name that is not a token, or a value holding any control
    /// character, refuses the whole request; a header with an empty value is skipped.
    std::vector<HttpHeader> headers;
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    /// Whole transfer, connect and redirects included. Both are cut to `kMaxTimeout`.
    std::chrono::milliseconds timeout = kDefaultTimeout;
    /// A larger body ends the request with `HttpResult::BodyTooLarge`.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;

    HttpRequest() = default;
    explicit HttpRequest(std::string address) : url(std::move(address)) {}

    HttpRequest& AddHeader(std::string name, std::string value) {
        headers.push_back({std::move(name), std::move(value)});
        return *this;
    }
};

}  // namespace engine::net
