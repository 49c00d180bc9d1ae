#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

namespace {
// A sleep overshoots by about this much; a shorter rest is not worth one.
constexpr auto kShortestSleep = std::chrono::microseconds(500);
}  // namespace

FramePacer::FramePacer(int refreshRate, Now now, Sleep sleep)
    : now_(now ? std::move(now) : Now([] { return Clock::now(); })),
      sleep_(sleep ? std::move(sleep) : Sleep([](Clock::duration d) { std::this_thread::sleep_for(d); })),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
          1.0 / static_cast<double>(refreshRate > 0 ? refreshRate : kDefaultRefreshRate)))) {}

void FramePacer::FrameShown() {
    // Measured from the end of the last frame, not from a running deadline: where the swap does wait,
    // a display a little faster than its stated rate would otherwise see the sleeps add up until a
    // refresh is missed.
    const Clock::time_point shown = now_();
    if (started_) {
        const Clock::duration left = period_ - (shown - lastFrame_);
        if (left >= kShortestSleep) {
            sleep_(left);
            lastFrame_ = now_();
            return;
        }
    }
    started_ = true;
    lastFrame_ = shown;
}

}  // namespace engine
