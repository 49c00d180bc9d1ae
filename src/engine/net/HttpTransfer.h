#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

/// One GET on a libcurl easy handle, one hop of a request: the options every request gets (time-outs cut
/// to `HttpRequest::kMaxTimeout`, body limit, http and https only, certificate checks, no redirects of
/// its own), the ordered headers and the body buffer. Shared by the polled and the
/// blocking path so both behave the same. Not copyable; the handle lives as long as the transfer.
class HttpTransfer {
public:
    /// Why `request` must not be sent (bad address, header with a control character, no time-out), or none.
    static std::optional<std::string> FindRefusal(const HttpRequest& request);
    /// The answer for a request that `FindRefusal` turned down.
    static HttpResponse Refusal(std::string reason);

    /// Configures a handle for `request`, which must have passed `FindRefusal`.
    explicit HttpTransfer(const HttpRequest& request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    /// The libcurl easy handle (`CURL*`); null when libcurl could not create one.
    void* handle() const { return handle_; }
    /// Runs the whole transfer on the calling thread.
    HttpResponse Perform();
    /// Turns libcurl's result code of the ended transfer into the answer; takes the body out.
    HttpResponse Finish(int curlCode);
    /// After `Finish`: where a redirect answer points (resolved against the request), else empty.
    const std::string& redirectUrl() const { return redirectUrl_; }

private:
    static std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* self);
    void ApplyOptions(const HttpRequest& request);
    void ApplyHeaders(const HttpRequest& request);

    void* handle_ = nullptr;
    void* headerList_ = nullptr;
    std::vector<std::uint8_t> body_;
    std::size_t maxBodyBytes_ = 0;
    bool bodyTooLarge_ = false;
    std::string errorText_;
    std::string redirectUrl_;
};

}  // namespace engine::net
