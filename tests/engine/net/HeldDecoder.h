#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "engine/net/ImageDecodeWorker.h"
#include "engine/net/ImageDecoder.h"

namespace engine::net {

/// A decoder that holds every decode back until the test lets it go, and notes the thread it ran on.
class HeldDecoder {
public:
    ImageDecodeWorker::DecodeFunction function() {
        return [this](std::span<const std::uint8_t> bytes, const ImageLimits& limits, std::string* outError) {
            std::unique_lock lock(mutex_);
            started_ = true;
            thread_ = std::this_thread::get_id();
            startedWake_.notify_all();
            releaseWake_.wait(lock, [this] { return released_; });
            return ImageDecoder::Decode(bytes, limits, outError);
        };
    }
    /// Without waiting: whether a decode has begun.
    bool started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    bool WaitUntilStarted() {
        std::unique_lock lock(mutex_);
        return startedWake_.wait_for(lock, std::chrono::seconds(10), [this] { return started_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        releaseWake_.notify_all();
    }
    std::thread::id thread() {
        std::lock_guard lock(mutex_);
        return thread_;
    }

private:
    std::mutex mutex_;
    std::condition_variable startedWake_;
    std::condition_variable releaseWake_;
    bool started_ = false;
    bool released_ = false;
    std::thread::id thread_;
};

}  // namespace engine::net
