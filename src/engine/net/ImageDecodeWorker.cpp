/*
 * Moves jobs through three stages guarded by one mutex: a waiting queue, the single job being
 * decoded, and a list of finished results. Adding queues a job and wakes the thread, which decodes
 * with the mutex released, so that adding, collecting and cancelling are not held up by a decode.
 * Destruction sets the stop flag, wakes the thread and joins it.
 */
#include "engine/net/ImageDecodeWorker.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/net/ImageDecoder.h"

namespace engine::net {

ImageDecodeWorker::ImageDecodeWorker(DecodeFunction decode) : decode_(std::move(decode)) {
    if (!decode_)
        decode_ = [](std::span<const std::uint8_t> bytes, const ImageLimits& limits, std::string* outError) {
            return ImageDecoder::Decode(bytes, limits, outError);
        };
}

ImageDecodeWorker::~ImageDecodeWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Results are not delivered after this point, so queued jobs are dropped instead of
        // decoded.
        waiting_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

ImageResponse ImageDecodeWorker::DecodeResponse(HttpResponse response, const ImageLimits& limits,
                                                const DecodeFunction& decode) {
    ImageResponse result;
    // A failed download never reaches the decoder; its error text is copied before the response is
    // moved.
    if (!response.Succeeded()) {
        result.error = response.error;
        result.http = std::move(response);
        return result;
    }
    result.image = decode(response.body, limits, &result.error);
    // The body is kept when decoding fails.
    if (result.image)
        response.body.clear();
    result.http = std::move(response);
    return result;
}

ImageResponse ImageDecodeWorker::Decode(Job& job) const {
    return DecodeResponse(std::move(job.response), job.limits, decode_);
}

void ImageDecodeWorker::Add(std::uint64_t id, HttpResponse response, ImageLimits limits) {
    std::unique_lock lock(mutex_);
    waiting_.push_back({id, std::move(response), limits});
    if (!thread_.joinable()) {
        try {
            // The new thread blocks on the mutex until this call releases it, so it finds the job
            // already queued.
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: decode here rather than not at all.
            Job job = std::move(waiting_.back());
            waiting_.pop_back();
            // Unlocked for the decode, as in the thread's own loop, then locked again to store the
            // result.
            lock.unlock();
            ImageResponse decoded = Decode(job);
            lock.lock();
            done_.push_back({id, std::move(decoded)});
            return;
        }
    }
    wake_.notify_one();
}

void ImageDecodeWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_)
            return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        // Set under the same lock as the pop, so the job is always visible to cancelling and
        // counting.
        decoding_ = job.id;
        decodingCancelled_ = false;
        lock.unlock();
        ImageResponse decoded = Decode(job);
        lock.lock();
        // A decode cannot be interrupted, so a cancelled one runs to its end and its result is
        // discarded here.
        if (!decodingCancelled_)
            done_.push_back({job.id, std::move(decoded)});
        decoding_.reset();
    }
}

std::vector<ImageDecodeWorker::Decoded> ImageDecodeWorker::Collect() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

bool ImageDecodeWorker::Cancel(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    // Cancelling the same running job twice does not match here again.
    if (decoding_ == id && !decodingCancelled_) {
        decodingCancelled_ = true;
        return true;
    }
    const auto matches = [id](const auto& entry) { return entry.id == id; };
    return std::erase_if(waiting_, matches) > 0 || std::erase_if(done_, matches) > 0;
}

std::size_t ImageDecodeWorker::PendingCount() const {
    std::lock_guard lock(mutex_);
    // A cancelled decode stops counting at once, even while it still runs.
    const std::size_t decoding = decoding_ && !decodingCancelled_ ? 1 : 0;
    return waiting_.size() + decoding + done_.size();
}

}  // namespace engine::net
