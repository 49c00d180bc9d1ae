#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/HttpOperation.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/ImageDecodeWorker.h"
#include "engine/net/ImageLimits.h"
#include "engine/net/ImageOperation.h"
#include "engine/net/ImageResponse.h"

namespace engine {
class TextureLibrary;
}

namespace engine::net {

/// Identifies one asynchronous request; 0 is never issued.
using RequestId = std::uint64_t;

/// HTTP GET over libcurl: requests advance only inside `Poll`, which the frame loop calls once per frame,
/// and completions run only from there - never inside `Get`, even for a refused request. Pictures are
/// decoded on a thread of the client's own (`ImageDecodeWorker`) and handed over as pixels by a later
/// `Poll`: a frame never waits for a decode.
/// HTTPS verifies the peer and the host name; only http and https are spoken, redirects included, and a
/// redirect never leads from https to http nor carries the request's headers to another host.
/// Use from one thread (the main thread); a refused request says why in its response's `error`.
class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    using ImageCompletion = std::function<void(const ImageResponse&)>;

    HttpClient();
    /// Decodes pictures with `decode` (tests that hold a decode back).
    explicit HttpClient(ImageDecodeWorker::DecodeFunction decode);
    /// Drops outstanding requests without calling their completions.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET; `onDone` (may be empty) runs from a later `Poll`.
    RequestId Get(HttpRequest request, Completion onDone);
    /// Starts a GET whose body is decoded into RGBA pixels off the main thread when it arrives; `onDone`
    /// runs from the first `Poll` after the decode.
    RequestId GetImage(HttpRequest request, ImageCompletion onDone, ImageLimits limits = {});
    /// Downloads a picture and puts it into `library` under `textureName` before `onDone` (may be empty)
    /// runs; on failure the library is untouched. `library` must outlive the request (a world service does).
    RequestId GetTexture(HttpRequest request, TextureLibrary& library, std::string textureName,
                         ImageCompletion onDone, ImageLimits limits = {});
    /// The same GETs for a routine that waits frame by frame: `co_await` until `operation->done`.
    std::shared_ptr<const HttpOperation> Start(HttpRequest request);
    std::shared_ptr<const ImageOperation> StartImage(HttpRequest request, ImageLimits limits = {});

    /// Advances every transfer without blocking and runs the completions of those that ended, in the
    /// order they ended, then those of the pictures decoded since. A completion may start new requests;
    /// they are first seen by the next `Poll`.
    void Poll();
    /// Drops a request; its completion is never called. False when it is unknown or already completed.
    bool Cancel(RequestId id);
    /// Requests started and not yet completed through `Poll` (pictures being decoded included).
    std::size_t PendingCount() const;

    /// Runs one GET to its end on the calling thread, bounded by the request's time-outs. Safe to call
    /// from any thread; it shares nothing with the polled requests.
    static HttpResponse GetBlocking(const HttpRequest& request);

private:
    RequestId StartImageRequest(HttpRequest request, std::function<void(ImageResponse&&)> onDone,
                                ImageLimits limits);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Decodes a finished response's body into a picture on the calling thread, as `HttpClient::GetImage` does
/// off it.
ImageResponse ToImageResponse(HttpResponse response, const ImageLimits& limits);

}  // namespace engine::net
