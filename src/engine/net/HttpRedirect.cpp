/*
 * Decides after each answer whether a request goes on to another address, and builds the request
 * for that next hop. The constructor fixes one deadline for the whole chain; `Follow` then checks
 * the status, the target's scheme, the hop count and the time left, in that order, and either
 * fills `next` or leaves `response` as the final answer. The current hop and the hop count live on
 * between calls, so answers must be passed in the order the hops were sent.
 */
#include "engine/net/HttpRedirect.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace engine::net {

namespace {

struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// libcurl allocates the text, so it is copied and then released with `curl_free`. A part the
// address lacks comes back empty.
std::string Part(CURLU* url, CURLUPart part, unsigned int flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    std::string copy(text);
    curl_free(text);
    return copy;
}

std::optional<UrlParts> Parse(std::string_view address) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
    if (url == nullptr ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    // With `CURLU_DEFAULT_PORT` an https address without a port yields 443 and so equals one that
    // spells out :443.
    UrlParts parts{Lower(Part(url.get(), CURLUPART_SCHEME, 0)), Lower(Part(url.get(), CURLUPART_HOST, 0)),
                   Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)};
    if (parts.scheme.empty() || parts.host.empty())
        return std::nullopt;
    return parts;
}

HttpResponse& Refuse(HttpResponse& response, std::string reason) {
    response.result = HttpResult::Refused;
    response.body.clear();
    response.error = std::move(reason);
    return response;
}

std::chrono::milliseconds Clamped(std::chrono::milliseconds value) {
    return std::min(value, HttpRequest::kMaxTimeout);
}

}  // namespace

HttpRedirect::HttpRedirect(const HttpRequest& request, Clock::time_point now)
    : current_(request), deadline_(now + Clamped(request.timeout)) {}

bool HttpRedirect::IsRedirectStatus(long statusCode) {
    return statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307 ||
           statusCode == 308;
}

std::string HttpRedirect::SchemeOf(std::string_view url) {
    const auto parts = Parse(url);
    return parts.has_value() ? parts->scheme : std::string{};
}

// An address that does not parse matches nothing, not even itself, so `Follow` then drops the
// headers.
bool HttpRedirect::SameOrigin(std::string_view a, std::string_view b) {
    const auto first = Parse(a);
    const auto second = Parse(b);
    return first.has_value() && second.has_value() && first->scheme == second->scheme &&
           first->host == second->host && first->port == second->port;
}

bool HttpRedirect::Follow(HttpResponse& response, std::string_view location, Clock::time_point now,
                          HttpRequest& next) {
    if (!response.Succeeded() || !IsRedirectStatus(response.statusCode) || location.empty())
        return false;
    const std::string scheme = SchemeOf(location);
    if (scheme != "http" && scheme != "https") {
        Refuse(response, "refused: a redirect to an address that is not http or https");
        return false;
    }
    if (SchemeOf(current_.url) == "https" && scheme == "http") {
        Refuse(response, "refused: a redirect from https to http");
        return false;
    }
    // The hop is counted before the comparison: with a limit of 5 the fifth redirect is followed
    // and the sixth is refused.
    if (++hops_ > HttpRequest::kMaxRedirects) {
        Refuse(response, "refused: more than " + std::to_string(HttpRequest::kMaxRedirects) + " redirects");
        return false;
    }
    // The cast cuts towards zero, so less than a whole millisecond counts as no time left. A
    // time-out of 0 would mean no limit to libcurl.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now);
    if (left.count() <= 0) {
        response.result = HttpResult::TimedOut;
        response.body.clear();
        response.error = "timed out while following redirects";
        return false;
    }
    HttpRequest hop = current_;
    hop.url = std::string(location);
    // The request's headers carry keys and ids meant for the host that was asked, and nobody else.
    if (!SameOrigin(current_.url, hop.url))
        hop.headers.clear();
    // The next hop gets only the remainder: 30 s in total with 12 s spent leaves 18 s.
    hop.timeout = left;
    hop.connectTimeout = std::min(Clamped(current_.connectTimeout), left);
    // Headers dropped above stay dropped, even if a later hop returns to the first host.
    current_ = hop;
    next = std::move(hop);
    return true;
}

}  // namespace engine::net
