#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::platform {

/// The simulated mobile-ads service's own thread: runs tasks when they fall due, in due order. Shared by
/// the service and its ad objects, so an ad outliving the service finds a stopped worker, not a dead one.
class MobileAdsWorker {
public:
    explicit MobileAdsWorker(std::uint64_t seed);
    MobileAdsWorker(const MobileAdsWorker&) = delete;
    MobileAdsWorker& operator=(const MobileAdsWorker&) = delete;
    ~MobileAdsWorker();

    /// Runs `task` on the worker after `delaySeconds`; dropped once stopped.
    void Schedule(float delaySeconds, std::function<void()> task);
    /// Drops waiting tasks and joins the thread. Safe to call twice; not from the worker itself.
    void Stop();
    /// True with chance `fillRate` (thread-safe, seeded).
    bool DrawFill(float fillRate);
    std::thread::id threadId() const { return threadId_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Task> tasks_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t fillState_;
    bool stopping_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace engine::platform
