/*
 * Checks a GET request, carries it out on one libcurl easy handle and turns the outcome into an
 * `HttpResponse`. `FindRefusal` comes first, since the constructor applies the request without
 * checking it again. During the transfer libcurl hands the body piece by piece to `ReceiveBody`,
 * which collects it up to the limit. `Finish` then combines libcurl's code, the limit flag and the
 * HTTP status into one result; `Perform` calls it itself, while whoever drives the handle directly
 * must call it once the transfer has ended.
 */
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string_view>

namespace engine::net {

namespace {

constexpr const char* kUserAgent = "TumbleIsles";
constexpr const char* kAllowedProtocols = "http,https";

// libcurl wants one global initialisation before any handle; a function-local static makes it happen
// once, whichever thread gets here first.
void EnsureCurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

// The length check must come first, because `std::equal` reads as many characters from `text` as
// `prefix` has.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool IsControl(char c) {
    // Taken as unsigned, bytes from 0x80 up, such as those of UTF-8 text, are not mistaken for
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// Any control character, TAB included: none belongs in the values we send, and some servers and
// proxies split or misread headers on them.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

// The cut comes before the narrowing, so at most 300000 reaches `long`, which fits even where that
// type has 32 bits.
long Milliseconds(std::chrono::milliseconds value) {
    return static_cast<long>(std::min(value, HttpRequest::kMaxTimeout).count());
}

bool IsHeaderNameChar(char c) {
    // The token characters of HTTP field names.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0)
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::optional<std::string> FindUrlRefusal(std::string_view url) {
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) {
        return std::string("refused: only http and https addresses are fetched");
    }
    const bool hasControlOrSpace =
        std::any_of(url.begin(), url.end(), [](char c) { return c == ' ' || IsControl(c); });
    if (hasControlOrSpace)
        return std::string("refused: the address holds a space or a control character");
    return std::nullopt;
}

std::optional<std::string> FindHeaderRefusal(const HttpHeader& header) {
    // The value is never quoted in the reason: headers carry keys.
    if (header.name.empty() || !std::all_of(header.name.begin(), header.name.end(), IsHeaderNameChar)) {
        return "refused: invalid header name '" + header.name + "'";
    }
    if (HasControlCharacter(header.value)) {
        return "refused: the value of header '" + header.name + "' holds a control character";
    }
    return std::nullopt;
}

HttpResult ResultOf(CURLcode code, bool bodyTooLarge, long statusCode) {
    // Tested before the code: when `ReceiveBody` stops a transfer libcurl reports a write error,
    // which would otherwise end up as `NetworkError`.
    if (bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return HttpResult::BodyTooLarge;
    switch (code) {
        case CURLE_OK:
            // A 404 becomes `HttpError`, but a 302 counts as `Success`, which
            // `HttpRedirect::Follow` requires before it goes on.
            return statusCode >= 400 ? HttpResult::HttpError : HttpResult::Success;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpResult::TimedOut;
        case CURLE_URL_MALFORMAT:
            return HttpResult::Refused;
        default:
            return HttpResult::NetworkError;
    }
}

}  // namespace

std::optional<std::string> HttpTransfer::FindRefusal(const HttpRequest& request) {
    if (auto reason = FindUrlRefusal(request.url))
        return reason;
    for (const HttpHeader& header : request.headers) {
        if (auto reason = FindHeaderRefusal(header))
            return reason;
    }
    // libcurl reads 0 as no total time-out, or as its own default for connecting, so neither may
    // be passed on.
    if (request.connectTimeout.count() <= 0 || request.timeout.count() <= 0) {
        return std::string("refused: both time-outs must be positive");
    }
    return std::nullopt;
}

HttpResponse HttpTransfer::Refusal(std::string reason) {
    HttpResponse response;
    response.result = HttpResult::Refused;
    response.error = std::move(reason);
    return response;
}

HttpTransfer::HttpTransfer(const HttpRequest& request) : maxBodyBytes_(request.maxBodyBytes) {
    EnsureCurlReady();
    handle_ = curl_easy_init();
    if (handle_ == nullptr)
        return;
    // Sized before `ApplyOptions`, which gives libcurl a pointer into this buffer; it must not be
    // resized while the handle is in use.
    errorText_.assign(CURL_ERROR_SIZE, '\0');
    ApplyOptions(request);
    ApplyHeaders(request);
}

HttpTransfer::~HttpTransfer() {
    if (handle_ != nullptr)
        curl_easy_cleanup(handle_);
    // libcurl does not copy the header list, so it is freed only after the handle that refers to
    // it. A null list is accepted.
    curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

void HttpTransfer::ApplyOptions(const HttpRequest& request) {
    CURL* curl = handle_;
    // libcurl copies string options such as this one, so `request` need not outlive the
    // constructor.
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Redirects are judged and followed hop by hop by the caller (`HttpRedirect`), never by libcurl.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks that the certificate match the host name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeout));
    // Signals would break time-outs in a program with threads; the threaded resolver needs none.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A declared length above the limit stops the transfer before any byte; the write callback catches
    // bodies without one.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText_.data());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpTransfer::ReceiveBody);
    // libcurl keeps this raw pointer, so the object must stay at its address; deleting the copy
    // operations also rules out implicit moves.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // Lets code that holds only the easy handle find its transfer again through
    // `CURLINFO_PRIVATE`.
    curl_easy_setopt(curl, CURLOPT_PRIVATE, this);
}

void HttpTransfer::ApplyHeaders(const HttpRequest& request) {
    curl_slist* list = nullptr;
    for (const HttpHeader& header : request.headers) {
        // To libcurl a line with nothing after the colon means removing its own header of that
        // name, not sending an empty one.
        if (header.value.empty())
            continue;
        const std::string line = header.name + ": " + header.value;
        // A failed append returns null and leaves the old list intact; assigning straight to
        // `list` would lose the only pointer to it.
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr)
            break;
        list = longer;
    }
    headerList_ = list;
    if (list != nullptr)
        curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, list);
}

std::size_t HttpTransfer::ReceiveBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<HttpTransfer*>(self);
    const std::size_t bytes = size * count;
    // A body of exactly the limit passes: with a limit of 10 and 6 bytes held, 4 more are taken,
    // while 5 more stop the transfer with nothing of that piece stored.
    if (transfer.body_.size() + bytes > transfer.maxBodyBytes_) {
        transfer.bodyTooLarge_ = true;
        return 0;  // anything but `bytes` makes libcurl stop the transfer
    }
    const auto* first = reinterpret_cast<const std::uint8_t*>(data);
    transfer.body_.insert(transfer.body_.end(), first, first + bytes);
    return bytes;
}

HttpResponse HttpTransfer::Perform() {
    if (handle_ == nullptr)
        return Finish(CURLE_FAILED_INIT);
    return Finish(curl_easy_perform(handle_));
}

HttpResponse HttpTransfer::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    HttpResponse response;
    if (handle_ != nullptr) {
        curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &response.statusCode);
        const char* location = nullptr;
        // The string belongs to the handle, so it is copied into `redirectUrl_`, which outlasts
        // the handle's next use.
        if (curl_easy_getinfo(handle_, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr)
            redirectUrl_ = location;
    }
    // The status counts only when libcurl reports success: a time-out halfway through a 200 answer
    // gives `TimedOut`, with `statusCode` still 200 and no body.
    response.result = ResultOf(code, bodyTooLarge_, response.statusCode);
    switch (response.result) {
        case HttpResult::Success:
            response.body = std::move(body_);
            break;
        case HttpResult::HttpError:
            response.body = std::move(body_);
            response.error = "HTTP status " + std::to_string(response.statusCode);
            break;
        case HttpResult::BodyTooLarge:
            response.error = "the body passed the limit of " + std::to_string(maxBodyBytes_) + " bytes";
            break;
        default: {
            // Reading through `c_str()` stops at the first zero byte, so an untouched buffer gives
            // an empty text and libcurl's general message for the code is used instead.
            const std::string detail = errorText_.c_str();
            response.error = detail.empty() ? curl_easy_strerror(code) : detail;
            break;
        }
    }
    // Discards what a failed transfer had collected, and leaves the buffer surely empty after a
    // move.
    body_.clear();
    return response;
}

}  // namespace engine::net
