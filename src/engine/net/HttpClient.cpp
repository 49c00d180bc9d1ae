/*
 * Runs HTTP requests side by side on one curl multi handle and reports results through
 * completions. A new request gets an id and waits in `active`, or in `endedEarly` when it cannot
 * start. Transfers advance only inside `Poll`, which collects what has ended, follows redirects
 * under the same id and then calls the completions. Picture downloads take one more step: their
 * responses go to the decode worker, and its results are delivered at the end of `Poll`.
 * `GetBlocking` uses none of this state and loops over transfers of its own.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/TextureLibrary.h"
#include "engine/net/HttpRedirect.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/ImageDecoder.h"

namespace engine::net {

namespace {

struct ActiveRequest {
    RequestId id = 0;
    // Held by pointer, so the transfer keeps its address when the vector grows or closes a gap.
    std::unique_ptr<HttpTransfer> transfer;
    HttpClient::Completion onDone;
    HttpRedirect redirects;
};

struct EndedRequest {
    RequestId id = 0;
    HttpResponse response;
    HttpClient::Completion onDone;
};

/// A picture's download: its completion takes the decoded response over.
struct ImageRequest {
    std::function<void(ImageResponse&&)> onDone;
    ImageLimits limits;
};

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<ActiveRequest> active;
    /// Ended without a transfer (refused, or no handle); delivered by the next `Poll`.
    std::vector<EndedRequest> endedEarly;
    /// Downloads whose bodies go to the decoder, by id, until their pictures are delivered.
    std::map<RequestId, ImageRequest> images;
    ImageDecodeWorker decoder;
    // Incremented before use, so the first request gets 1 and the default 0 of the structs above
    // is not handed out.
    RequestId lastId = 0;

    explicit Impl(ImageDecodeWorker::DecodeFunction decode)
        : multi(curl_multi_init()), decoder(std::move(decode)) {}

    ~Impl() {
        // Curl wants the easy handles removed before the multi handle is cleaned up. The transfers
        // themselves are freed afterwards, with the members.
        for (ActiveRequest& request : active)
            Detach(request);
        if (multi != nullptr)
            curl_multi_cleanup(multi);
    }

    void Detach(ActiveRequest& request) const {
        if (multi != nullptr && request.transfer->handle() != nullptr) {
            curl_multi_remove_handle(multi, request.transfer->handle());
        }
    }

    // Never calls the completion itself, even for a refused request, so the caller has the id
    // before any answer arrives.
    RequestId Start(HttpRequest request, Completion onDone) {
        const RequestId id = ++lastId;
        HttpRedirect redirects(request, HttpRedirect::Clock::now());
        StartHop(id, request, std::move(onDone), std::move(redirects));
        return id;
    }

    // Starts one transfer of a request, the first or one after a redirect. `redirects` travels
    // along from hop to hop, so its state spans the whole chain. On failure the response goes to
    // `endedEarly` under the same id.
    void StartHop(RequestId id, const HttpRequest& request, Completion onDone, HttpRedirect redirects) {
        if (auto reason = HttpTransfer::FindRefusal(request)) {
            endedEarly.push_back({id, HttpTransfer::Refusal(std::move(*reason)), std::move(onDone)});
            return;
        }
        auto transfer = std::make_unique<HttpTransfer>(request);
        if (multi == nullptr || transfer->handle() == nullptr ||
            curl_multi_add_handle(multi, transfer->handle()) != CURLM_OK) {
            endedEarly.push_back({id, transfer->Finish(CURLE_FAILED_INIT), std::move(onDone)});
            return;
        }
        active.push_back({id, std::move(transfer), std::move(onDone), std::move(redirects)});
    }

    std::vector<EndedRequest> CollectEnded() {
        // Taking the list out first means that a redirect refused in the loop below lands in the
        // fresh one and is delivered by the next `Poll`.
        std::vector<EndedRequest> ended = std::exchange(endedEarly, {});
        // An entry in `active` implies a valid multi handle, since `StartHop` adds one only after
        // curl accepted it. Returning here keeps a null handle from reaching curl.
        if (active.empty())
            return ended;
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            auto it = std::find_if(active.begin(), active.end(), [message](const ActiveRequest& r) {
                return r.transfer->handle() == message->easy_handle;
            });
            if (it == active.end())
                continue;
            Detach(*it);
            ActiveRequest request = std::move(*it);
            active.erase(it);
            HttpResponse response = request.transfer->Finish(message->data.result);
            HttpRequest next;
            // When a redirect is followed, the completion moves on to the next hop and this
            // response is dropped. A picture's entry in `images` still matches, as the id does not
            // change.
            if (request.redirects.Follow(response, request.transfer->redirectUrl(),
                                         HttpRedirect::Clock::now(), next)) {
                // The next hop is first driven by the next `Poll`, like any new request.
                StartHop(request.id, next, std::move(request.onDone), std::move(request.redirects));
                continue;
            }
            ended.push_back({request.id, std::move(response), std::move(request.onDone)});
        }
        return ended;
    }

    bool Cancel(RequestId id) {
        // The picture entry goes first whatever stage the request is in, so nothing decoded for
        // this id can be delivered later. A picture still downloading also has a transfer, which
        // is removed below.
        const bool decoding = images.erase(id) > 0 && decoder.Cancel(id);
        auto activeIt =
            std::find_if(active.begin(), active.end(), [id](const auto& r) { return r.id == id; });
        if (activeIt != active.end()) {
            Detach(*activeIt);
            active.erase(activeIt);
            return true;
        }
        return std::erase_if(endedEarly, [id](const auto& r) { return r.id == id; }) > 0 || decoding;
    }

    /// Hands a picture's download to the decoder; false when the request is not a picture's.
    bool HandOverImage(EndedRequest& request) {
        const auto it = images.find(request.id);
        if (it == images.end())
            return false;
        // Failed downloads take this way too, as the response is not checked here. The entry stays
        // in `images`, because `DeliverDecoded` needs its completion.
        decoder.Add(request.id, std::move(request.response), it->second.limits);
        return true;
    }

    void DeliverDecoded() {
        for (ImageDecodeWorker::Decoded& decoded : decoder.Collect()) {
            // Looked up one by one: an earlier completion may have cancelled a later picture.
            const auto it = images.find(decoded.id);
            if (it == images.end())
                continue;
            // Moved out and erased before the call, since the completion may start or cancel
            // pictures and so change the map.
            auto onDone = std::move(it->second.onDone);
            images.erase(it);
            if (onDone)
                onDone(std::move(decoded.response));
        }
    }
};

HttpClient::HttpClient() : HttpClient(ImageDecodeWorker::DecodeFunction{}) {}

HttpClient::HttpClient(ImageDecodeWorker::DecodeFunction decode)
    : impl_(std::make_unique<Impl>(std::move(decode))) {}

HttpClient::~HttpClient() = default;

RequestId HttpClient::Get(HttpRequest request, Completion onDone) {
    return impl_->Start(std::move(request), std::move(onDone));
}

RequestId HttpClient::GetImage(HttpRequest request, ImageCompletion onDone, ImageLimits limits) {
    return StartImageRequest(
        std::move(request),
        [onDone = std::move(onDone)](ImageResponse&& response) {
            if (onDone)
                onDone(response);
        },
        limits);
}

RequestId HttpClient::StartImageRequest(HttpRequest request, std::function<void(ImageResponse&&)> onDone,
                                        ImageLimits limits) {
    // The plain completion stays empty because the picture's own one lives in `images`. Adding the
    // entry after `Start` is early enough, as only `Poll` looks it up.
    const RequestId id = impl_->Start(std::move(request), {});
    impl_->images.emplace(id, ImageRequest{std::move(onDone), limits});
    return id;
}

// The completion keeps a reference to `library`, which must outlive the request. The texture is
// stored before `onDone` runs, so the caller can use it there; without an image, nothing is stored
// under the name.
RequestId HttpClient::GetTexture(HttpRequest request, TextureLibrary& library, std::string textureName,
                                 ImageCompletion onDone, ImageLimits limits) {
    return GetImage(
        std::move(request),
        [&library, name = std::move(textureName), onDone = std::move(onDone)](const ImageResponse& response) {
            if (response.image)
                library.Put(name, *response.image);
            if (onDone)
                onDone(response);
        },
        limits);
}

std::shared_ptr<const HttpOperation> HttpClient::Start(HttpRequest request) {
    auto operation = std::make_shared<HttpOperation>();
    // The lambda shares ownership, so the operation outlives a caller that drops it early. `done`
    // is set last, once the response is in place.
    Get(std::move(request), [operation](const HttpResponse& response) {
        operation->response = response;
        operation->done = true;
    });
    return operation;
}

std::shared_ptr<const ImageOperation> HttpClient::StartImage(HttpRequest request, ImageLimits limits) {
    auto operation = std::make_shared<ImageOperation>();
    StartImageRequest(
        std::move(request),
        [operation](ImageResponse&& response) {
            operation->response = std::move(response);
            operation->done = true;
        },
        limits);
    return operation;
}

void HttpClient::Poll() {
    // Collected first, so completions that start or cancel requests never touch the list being walked.
    std::vector<EndedRequest> ended = impl_->CollectEnded();
    for (EndedRequest& request : ended) {
        // A picture's response never reaches the plain completion. If an earlier completion in
        // this loop cancelled it, its entry is gone and the empty `onDone` ends it silently.
        if (impl_->HandOverImage(request))
            continue;
        if (request.onDone)
            request.onDone(request.response);
    }
    // Pictures decoded since the last frame; one still being decoded comes with a later one.
    impl_->DeliverDecoded();
}

bool HttpClient::Cancel(RequestId id) {
    return impl_->Cancel(id);
}

std::size_t HttpClient::PendingCount() const {
    // A picture counts once, first as a transfer and then in the decoder; `images` is left out
    // because it would count it twice.
    return impl_->active.size() + impl_->endedEarly.size() + impl_->decoder.PendingCount();
}

HttpResponse HttpClient::GetBlocking(const HttpRequest& request) {
    HttpRedirect redirects(request, HttpRedirect::Clock::now());
    // `Follow` overwrites this copy with the next request, so a chain of two followed redirects
    // performs three transfers. Each hop is checked for refusal again, as its target may differ
    // from the first.
    HttpRequest hop = request;
    for (;;) {
        if (auto reason = HttpTransfer::FindRefusal(hop))
            return HttpTransfer::Refusal(std::move(*reason));
        HttpTransfer transfer(hop);
        HttpResponse response = transfer.Perform();
        if (!redirects.Follow(response, transfer.redirectUrl(), HttpRedirect::Clock::now(), hop))
            return response;
    }
}

// Decodes on the calling thread through the worker's own `DecodeResponse`, for responses that did
// not come through `Poll`, such as those of `GetBlocking`.
ImageResponse ToImageResponse(HttpResponse response, const ImageLimits& limits) {
    return ImageDecodeWorker::DecodeResponse(
        std::move(response), limits,
        [](std::span<const std::uint8_t> bytes, const ImageLimits& within, std::string* outError) {
            return ImageDecoder::Decode(bytes, within, outError);
        });
}

}  // namespace engine::net
