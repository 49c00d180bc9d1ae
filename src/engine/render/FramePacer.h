#pragma once

#include <chrono>
#include <functional>

namespace engine {

/// Holds a window's frames to the display's rate where the swap does not wait for the vertical refresh
/// (Xvfb, many virtual machines, some drivers): without it such a window draws as fast as the CPU allows.
/// Where the swap does wait, a frame already takes a whole refresh period and no sleep is added.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Sleep = std::function<void(Clock::duration)>;

    /// Used when the display does not tell its rate.
    static constexpr int kDefaultRefreshRate = 60;

    /// `refreshRate` in hertz; 0 or less: `kDefaultRefreshRate`. `now` and `sleep` default to the real
    /// clock and thread sleep.
    explicit FramePacer(int refreshRate, Now now = {}, Sleep sleep = {});

    /// Once a frame has been shown: sleeps for what is left of the refresh period since the last frame.
    void FrameShown();
    /// Forgets the last frame (after a pause, the time away is no frame to shorten).
    void Restart() { started_ = false; }

    Clock::duration period() const { return period_; }

private:
    Now now_;
    Sleep sleep_;
    Clock::duration period_;
    Clock::time_point lastFrame_{};
    bool started_ = false;
};

}  // namespace engine
