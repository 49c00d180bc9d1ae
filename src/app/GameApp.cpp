#include "app/GameApp.h"

#include <chrono>
#include <cstdio>

namespace app {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {
    world_ = std::make_unique<engine::World>(options_.seedGiven ? options_.seed : ClockSeed());
    world_->log().SetEnabled(options_.verbose);
}

GameApp::~GameApp() = default;

int GameApp::Run() {
    return RunHeadless();
}

bool GameApp::ShouldStop(int frame) const {
    if (world_->quitRequested())
        return true;
    if (options_.frames > 0 && frame >= options_.frames)
        return true;
    if (options_.seconds > 0.0f && world_->time().unscaledTime >= options_.seconds)
        return true;
    return false;
}

int GameApp::RunHeadless() {
    int frame = 0;
    while (!ShouldStop(frame)) {
        world_->Tick(kFrameSeconds);
        ++frame;
        if (options_.frames == 0 && options_.seconds == 0.0f && options_.matches == 0 && frame >= 600)
            break;
    }
    std::printf("headless run: %d frames, %.2f s of game time\n", frame, world_->time().time);
    return 0;
}

}  // namespace app
