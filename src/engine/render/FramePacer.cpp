#include "engine/render/FramePacer.h"

#include <thread>

namespace engine {

namespace {
// A sleep overshoots by about this much; a shorter rest is not worth one.
constexpr auto kShortestSleep = std::chrono::microseconds(500);
}  // namespace

FramePacer::FramePacer(int refreshRate, bool swapMayWait, Now now, Sleep sleep)
    : now_(now ? std::move(now) : Now([] { return Clock::now(); })),
      sleep_(sleep ? std::move(sleep) : Sleep([](Clock::duration d) { std::this_thread::sleep_for(d); })),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
          1.0 / static_cast<double>(refreshRate > 0 ? refreshRate : kDefaultRefreshRate)))),
      swapMayWait_(swapMayWait) {}

void FramePacer::FrameShown() {
    const Clock::time_point shown = now_();
    if (started_) {
        const Clock::time_point due = lastDue_ + period_;
        if (due - shown >= kShortestSleep) {
            sleep_(due - shown);
            // From when this frame was due, not from when the sleep ended: its overshoot is not carried.
            lastDue_ = due;
            return;
        }
        // Where swaps never wait, a frame a little late is made up by the next ones, so a busy machine
        // still shows the full rate. Where they may wait, a display a little faster than its stated
        // rate would then see the sleeps add up until a refresh is missed: count from now instead.
        if (!swapMayWait_ && shown - due < period_) {
            lastDue_ = due;
            return;
        }
    }
    // Far behind, or the swap waited for the refresh: count from now, with no burst to make up for it.
    started_ = true;
    lastDue_ = shown;
}

}  // namespace engine
