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

/// A pacer on a hand-driven clock: each frame takes `frameTime`, sleeps move the clock too.
struct PacedRun {
    explicit PacedRun(int refreshRate)
        : pacer(
              refreshRate, [this] { return now; },
              [this](FramePacer::Clock::duration d) {
                  sleeps.push_back(d);
                  now += d + 50us;  // a real sleep overshoots a little
              }) {}
    void Frames(int count, FramePacer::Clock::duration frameTime) {
        for (int i = 0; i < count; ++i) {
            now += frameTime;
            pacer.FrameShown();
        }
    }
    FramePacer::Clock::time_point now{};
    std::vector<FramePacer::Clock::duration> sleeps;
    FramePacer pacer;
};

struct PaceCase {
    int refreshRate;
    std::chrono::microseconds frameTime;
    std::chrono::microseconds expectedSleep;  ///< per frame after the first; 0: none
};

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, SleepsAwayWhatIsLeftOfTheRefreshPeriod) {
    const PaceCase& c = GetParam();
    PacedRun run(c.refreshRate);
    run.Frames(10, c.frameTime);
    if (c.expectedSleep == 0us) {
        EXPECT_TRUE(run.sleeps.empty());
        return;
    }
    ASSERT_EQ(run.sleeps.size(), 9u);  // the first frame has nothing to measure against
    using Micros = std::chrono::duration<double, std::micro>;
    for (auto slept : run.sleeps)
        EXPECT_NEAR(Micros(slept).count(), Micros(c.expectedSleep).count(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerTest,
                         ::testing::Values(PaceCase{60, 5000us, 11667us},  // a swap that returns at once
                                           PaceCase{0, 5000us,
                                                    11667us},  // a display that does not tell: 60 Hz
                                           PaceCase{144, 2000us, 4944us},  // a fast display
                                           PaceCase{60, 16667us, 0us},     // the swap waited for the refresh
                                           PaceCase{60, 16400us, 0us},  // too little left to be worth a sleep
                                           PaceCase{60, 30000us, 0us}));  // a slow frame is never held back

TEST(FramePacerRestartTest, TheTimeAwayIsNotAFrame) {
    PacedRun run(60);
    run.Frames(3, 4ms);
    const auto sleptBefore = run.sleeps.size();
    run.pacer.Restart();
    run.now += 1ms;  // back from a pause a moment after the last frame
    run.Frames(1, 4ms);
    EXPECT_EQ(run.sleeps.size(), sleptBefore);
    run.Frames(1, 4ms);
    EXPECT_EQ(run.sleeps.size(), sleptBefore + 1);
}

}  // namespace
