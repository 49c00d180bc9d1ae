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

    /// `refreshRate` in hertz; 0 or less: `kDefaultRefreshRate`. `swapMayWait`: the driver took the
    /// request to wait for the vertical refresh (it may still return at once). `now` and `sleep` default
    /// to the real clock and thread sleep.
    FramePacer(int refreshRate, bool swapMayWait, Now now = {}, Sleep sleep = {});

    /// Once a frame has been shown: sleeps until the next frame is due, one refresh period after the last
    /// one was.
    void FrameShown();
    /// Forgets the last frame (after a pause, the time away is no frame to shorten).
    void Restart() { started_ = false; }

    Clock::duration period() const { return period_; }

private:
    Now now_;
    Sleep sleep_;
    Clock::duration period_;
    bool swapMayWait_;
    Clock::time_point lastDue_{};
    bool started_ = false;
};

}  // namespace engine
