#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Image.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/ImageLimits.h"
#include "engine/net/ImageResponse.h"

namespace engine::net {

/// Decodes downloaded pictures on a thread of its own, so that a frame never waits for a decode (a large
/// interlaced PNG takes a tenth of a second): `Add` hands a finished download over, `Collect` takes the
/// pictures decoded since, as pixels, without waiting for one in progress. The thread starts with the
/// first picture. `Add`, `Collect` and `Cancel` belong to one thread (the main thread).
class ImageDecodeWorker {
public:
    using DecodeFunction =
        std::function<std::optional<Image>(std::span<const std::uint8_t>, const ImageLimits&, std::string*)>;
    struct Decoded {
        std::uint64_t id = 0;
        ImageResponse response;
    };

    /// `decode` turns a body into a picture; the image decoder unless a test names another.
    explicit ImageDecodeWorker(DecodeFunction decode = {});
    /// Drops the pictures waiting; one being decoded is finished first (the limits bound it).
    ~ImageDecodeWorker();
    ImageDecodeWorker(const ImageDecodeWorker&) = delete;
    ImageDecodeWorker& operator=(const ImageDecodeWorker&) = delete;

    /// Decodes the body of `response` (a failed download passes through with its error) under `id`.
    void Add(std::uint64_t id, HttpResponse response, ImageLimits limits);
    /// The pictures decoded since the last call, in the order they were added.
    std::vector<Decoded> Collect();
    /// Drops the picture of `id`, waiting, being decoded or decoded; false when it is unknown.
    bool Cancel(std::uint64_t id);
    /// Pictures added and not yet collected.
    std::size_t PendingCount() const;

    /// Decodes a finished response's body into a picture on the calling thread (the body is dropped
    /// once decoded).
    static ImageResponse DecodeResponse(HttpResponse response, const ImageLimits& limits,
                                        const DecodeFunction& decode);

private:
    struct Job {
        std::uint64_t id = 0;
        HttpResponse response;
        ImageLimits limits;
    };
    void Run();
    ImageResponse Decode(Job& job) const;

    DecodeFunction decode_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    std::optional<std::uint64_t> decoding_;
    bool decodingCancelled_ = false;
    std::vector<Decoded> done_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine::net
