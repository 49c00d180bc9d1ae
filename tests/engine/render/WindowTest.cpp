#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FramePacer.h"
#include "engine/render/Window.h"

namespace {

using engine::FramePacer;
using engine::Window;
using namespace std::chrono_literals;

struct DisplayCase {
    const char* name;
    std::map<std::string, std::string> environment;
    bool missing;
};

class MissingDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(MissingDisplayTest, ADisplayOrAnAskedForDriverIsNeeded) {
    const auto& environment = GetParam().environment;
    const std::string why = Window::MissingDisplay([&](const char* name) -> const char* {
        auto it = environment.find(name);
        return it == environment.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(!why.empty(), GetParam().missing) << why;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, MissingDisplayTest,
    ::testing::Values(DisplayCase{"nothing", {}, true},
                      DisplayCase{"empty values",
                                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                                  true},
                      DisplayCase{"x11", {{"DISPLAY", ":0"}}, false},
                      DisplayCase{"wayland", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
                      DisplayCase{"offscreen asked for", {{"SDL_VIDEODRIVER", "offscreen"}}, false},
                      DisplayCase{"console asked for", {{"SDL_VIDEODRIVER", "kmsdrm"}}, false}),
    [](const ::testing::TestParamInfo<DisplayCase>& param) {
        std::string name = param.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

/// A shown window on the offscreen driver, fed with the events a desktop or a phone would send.
class WindowVisibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Window::Settings settings;
        settings.width = 64;
        settings.height = 64;
        settings.requireDisplay = true;  // an asked-for driver counts as a display
        std::string error;
        window = Window::Create(settings, &error);
        if (!window)
            GTEST_SKIP() << "no window: " << error;
        window->PollEvents();
    }
    void Push(Uint32 type, SDL_WindowEventID windowEvent = SDL_WINDOWEVENT_NONE) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_WINDOWEVENT) {
            event.window.event = static_cast<Uint8>(windowEvent);
            event.window.windowID = SDL_GetWindowID(window->native());
        }
        SDL_PushEvent(&event);
    }
    std::unique_ptr<Window> window;
};

TEST_F(WindowVisibilityTest, MinimisingHidingAndTheBackgroundPauseUntilTheWindowIsBack) {
    struct Step {
        Uint32 type;
        SDL_WindowEventID windowEvent;
        bool paused;
    };
    const std::vector<Step> steps = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN, false},
        {SDL_APP_WILLENTERBACKGROUND, SDL_WINDOWEVENT_NONE, true},
        {SDL_APP_DIDENTERBACKGROUND, SDL_WINDOWEVENT_NONE, true},
        {SDL_APP_WILLENTERFOREGROUND, SDL_WINDOWEVENT_NONE, false},
        // Minimised and in the background: back only when both have ended.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_APP_DIDENTERBACKGROUND, SDL_WINDOWEVENT_NONE, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MAXIMIZED, true},
        {SDL_APP_DIDENTERFOREGROUND, SDL_WINDOWEVENT_NONE, false},
        // A window manager that restores without saying so: the window getting focus is back.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false},
        // Losing focus is no pause: the game goes on beside other windows.
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Push(steps[i].type, steps[i].windowEvent);
        EXPECT_TRUE(window->PollEvents());
        EXPECT_EQ(window->paused(), steps[i].paused) << "step " << i;
    }
}

TEST_F(WindowVisibilityTest, EventsStillReachTheHandlerAndAQueuedEventEndsTheWait) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    window->WaitForEvent(10000);  // returns at once: an event is queued, and stays queued
    std::vector<Uint8> seen;
    window->PollEvents([&](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT)
            seen.push_back(e.window.event);
    });
    EXPECT_EQ(seen, std::vector<Uint8>{SDL_WINDOWEVENT_MINIMIZED});
    EXPECT_TRUE(window->paused());
}

TEST(WindowCreateTest, AHiddenWindowIsNotPausedForBeingHiddenAndReportsNoFailure) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window::Settings settings;
    settings.width = 32;
    settings.height = 32;
    settings.hidden = true;
    Window::Failure failure = Window::Failure::Other;
    auto window = Window::Create(settings, nullptr, &failure);
    if (!window)
        GTEST_SKIP() << "no window";
    EXPECT_EQ(failure, Window::Failure::None);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_HIDDEN;
    SDL_PushEvent(&event);
    window->PollEvents();
    EXPECT_FALSE(window->paused());
    EXPECT_GE(window->refreshRate(), 0);
}

/// A pacer on a hand-driven clock: frames take the given times in turn, sleeps move the clock too.
struct PacedRun {
    static constexpr auto kOvershoot = 50us;  ///< a real sleep wakes a little late

    PacedRun(int refreshRate, bool swapMayWait)
        : pacer(
              refreshRate, swapMayWait, [this] { return now; },
              [this](FramePacer::Clock::duration d) {
                  sleeps.push_back(d);
                  now += d + kOvershoot;
              }) {}
    void Frames(int count, const std::vector<std::chrono::microseconds>& frameTimes) {
        for (int i = 0; i < count; ++i) {
            now += frameTimes[static_cast<std::size_t>(i) % frameTimes.size()];
            pacer.FrameShown();
            shown.push_back(now);
        }
    }
    /// From the first frame's end to the last one's, over one frame less than were shown.
    double MeanIntervalMicros() const {
        return std::chrono::duration<double, std::micro>(shown.back() - shown.front()).count() /
               static_cast<double>(shown.size() - 1);
    }
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;
    std::vector<FramePacer::Clock::time_point> shown;  ///< when each frame let go
    FramePacer pacer;
};

struct PaceCase {
    const char* name;
    int refreshRate;
    bool swapMayWait;
    std::vector<std::chrono::microseconds> frameTimes;  ///< taken in turn
    double meanIntervalMicros;                          ///< expected from one frame to the next
    bool sleeps;
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, FramesComeOnePeriodApartWithoutDrift) {
    const PaceCase& c = GetParam();
    PacedRun run(c.refreshRate, c.swapMayWait);
    run.Frames(120, c.frameTimes);
    EXPECT_EQ(!run.sleeps.empty(), c.sleeps);
    // The sleeps' overshoots (50 µs each) must not add up from one frame to the next.
    EXPECT_NEAR(run.MeanIntervalMicros(), c.meanIntervalMicros, 20.0);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FramePacerTest,
    ::testing::Values(PaceCase{"SwapReturnsAtOnce", 60, false, {5000us}, 16666.7, true},
                      PaceCase{"RateUnknownMeans60", 0, false, {5000us}, 16666.7, true},
                      PaceCase{"FastDisplay", 144, false, {2000us}, 6944.4, true},
                      PaceCase{"SwapSaidItWouldWaitButDidNot", 60, true, {5000us}, 16666.7, true},
                      // A busy machine: a late frame is made up by the next ones.
                      PaceCase{"LateFramesMadeUp", 60, false, {20000us, 8000us}, 16666.7, true},
                      // Where the swap may wait, nothing is made up (see below): late frames stay late.
                      PaceCase{"LateFramesWhereTheSwapMayWait", 60, true, {20000us, 8000us}, 18350.0, true},
                      // The swap waited for a display a bit faster than stated: never a sleep.
                      PaceCase{"SwapWaitedForAFasterDisplay", 59, true, {16683us}, 16683.0, false},
                      PaceCase{"SwapWaitedForTheRefresh", 60, true, {16667us}, 16667.0, false},
                      PaceCase{"TooLittleLeftForASleep", 60, true, {16400us}, 16400.0, false},
                      // Where swaps never wait, the little left adds up to a sleep every other frame.
                      PaceCase{"LittleLeftAddsUp", 60, false, {16400us}, 16666.7, true},
                      PaceCase{"SlowFramesNeverHeldBack", 60, false, {30000us}, 30000.0, false}),
    [](const ::testing::TestParamInfo<PaceCase>& param) { return std::string(param.param.name); });

TEST(FramePacerRestartTest, TheTimeAwayIsNotAFrame) {
    PacedRun run(60, false);
    run.Frames(3, {4ms});
    const auto sleptBefore = run.sleeps.size();
    run.pacer.Restart();
    run.now += 1ms;  // back from a pause a moment after the last frame
    run.Frames(1, {4ms});
    EXPECT_EQ(run.sleeps.size(), sleptBefore);
    run.Frames(1, {4ms});
    EXPECT_EQ(run.sleeps.size(), sleptBefore + 1);
}

}  // namespace
