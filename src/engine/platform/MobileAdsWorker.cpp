/*
 * Runs delayed tasks one at a time on a thread started by the constructor. `Schedule` and `Stop`
 * change the shared state under `mutex_` and wake `Run`, which picks the earliest task and calls
 * it with the mutex released. Tasks can therefore schedule further tasks themselves.
 */
#include "engine/platform/MobileAdsWorker.h"

#include <algorithm>

namespace engine::platform {

MobileAdsWorker::MobileAdsWorker(std::uint64_t seed) : fillState_(seed * 0x9E3779B97F4A7C15ull + 1) {
    thread_ = std::thread([this] { Run(); });
    // Kept as a copy because a joined thread no longer reports its id.
    threadId_ = thread_.get_id();
}

MobileAdsWorker::~MobileAdsWorker() {
    Stop();
}

void MobileAdsWorker::Schedule(float delaySeconds, std::function<void()> task) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<float>(std::max(delaySeconds, 0.0f)));
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        // The growing order number breaks ties: of two tasks due at the same instant, the one
        // scheduled first runs first.
        tasks_.push_back(Task{Clock::now() + delay, nextOrder_++, std::move(task)});
    }
    wake_.notify_one();
}

void MobileAdsWorker::Stop() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(tasks_);
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
    // `dropped` dies here, outside the lock: a task may own the last reference to an ad.
}

// Rates at or beyond the ends return without drawing, so they don't advance the seeded sequence.
bool MobileAdsWorker::DrawFill(float fillRate) {
    if (fillRate >= 1.0f)
        return true;
    if (fillRate <= 0.0f)
        return false;
    std::lock_guard lock(mutex_);
    // splitmix64: small, seeded, the same everywhere.
    std::uint64_t z = (fillState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly and give a value from 0 up to but not including 1; 0.3
    // fills at rate 0.5, 0.7 doesn't.
    const double unit = static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
    return unit < fillRate;
}

void MobileAdsWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto next = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next->due > Clock::now()) {
            // Wakes early for a new task or a stop; the loop then checks everything afresh, as the
            // earliest task may have changed.
            wake_.wait_until(lock, next->due);
            continue;
        }
        // Moved out before the erase, which destroys the entry.
        auto run = std::move(next->run);
        tasks_.erase(next);
        lock.unlock();
        run();
        run = nullptr;  // release what the task held before taking the lock again
        lock.lock();
    }
}

}  // namespace engine::platform
