#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Ads {

/// Runs blocking connectivity tests on a thread of its own, one after another, and hands their answers
/// back on the main thread, in the order they were asked, from `Collect`. The main thread never waits for
/// the network; the game keeps drawing while a test is out.
class ConnectivityProbe {
public:
    /// A blocking test, run on the probe's thread: true when the network answered.
    using Test = std::function<bool()>;
    /// Runs on the main thread, inside `Collect`.
    using Answer = std::function<void(bool online)>;

    ConnectivityProbe() = default;
    /// Waits for the test under way (bounded by its own time-outs); the answers not collected are dropped.
    ~ConnectivityProbe();
    ConnectivityProbe(const ConnectivityProbe&) = delete;
    ConnectivityProbe& operator=(const ConnectivityProbe&) = delete;

    /// Queues `test`; `onAnswer` runs from a later `Collect` once it and every earlier test are answered.
    void Ask(Test test, Answer onAnswer);
    /// Main thread: runs the answers that have come, oldest first. An answer may ask again.
    void Collect();
    /// Tests asked whose answers have not run yet.
    std::size_t pendingCount() const { return answers_.size(); }

private:
    void RunTests();

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Test> tests_;
    std::deque<bool> results_;
    bool stop_ = false;
    std::thread worker_;
    std::deque<Answer> answers_;  ///< main thread only
};

}  // namespace Ads
