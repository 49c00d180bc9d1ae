/*
 * Passes tests to a single worker thread and keeps their callbacks in a main-thread queue; results
 * meet callbacks again purely by position. `lock_` guards what both threads touch, while
 * `answers_` needs no lock.
 */
#include "ads/ConnectivityProbe.h"

#include <system_error>
#include <utility>

namespace Ads {

ConnectivityProbe::~ConnectivityProbe() {
    {
        std::lock_guard guard(lock_);
        // Set under the lock, so the worker cannot miss it between checking its condition and
        // going to sleep.
        stop_ = true;
        tests_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void ConnectivityProbe::Ask(Test test, Answer onAnswer) {
    answers_.push_back(std::move(onAnswer));
    std::lock_guard guard(lock_);
    // No worker means no test was ever queued, so a false pushed straight to the results still
    // lines up with its callback.
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { RunTests(); });
        } catch (const std::system_error&) {
            // No thread to be had: answer offline rather than block the game.
            results_.push_back(false);
            return;
        }
    }
    tests_.push_back(std::move(test));
    wake_.notify_one();
}

void ConnectivityProbe::RunTests() {
    std::unique_lock guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stop_ || !tests_.empty(); });
        if (stop_)
            return;
        Test test = std::move(tests_.front());
        tests_.pop_front();
        // Ask and Collect take the same lock on the main thread; holding it through a blocking
        // test would stall the game.
        guard.unlock();
        const bool online = test && test();
        guard.lock();
        results_.push_back(online);
    }
}

void ConnectivityProbe::Collect() {
    while (!answers_.empty()) {
        bool online = false;
        {
            std::lock_guard guard(lock_);
            if (results_.empty())
                return;
            online = results_.front();
            results_.pop_front();
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        if (answer)
            answer(online);
    }
}

}  // namespace Ads
