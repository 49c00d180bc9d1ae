#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/Autopilot.h"
#include "engine/assets/LoadError.h"
#include "engine/devtools/NavDebugView.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/GameSettings.h"

namespace app {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kBootScene = "Boot";
constexpr int kDefaultHeadlessFrames = 600;
// A long stall (a dragged window, a debugger) must not become one huge step of the game.
constexpr float kMaxWindowFrameSeconds = 0.1f;

void PrintMatch(const MatchSummary& match) {
    std::printf("match %d: %s %s, place %d, victims %d, %.1f s (%d frames)\n", match.number,
                match.scene.c_str(), match.won ? "won" : "lost", match.place, match.victims, match.seconds,
                match.frames);
    std::fflush(stdout);
}

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() = default;

bool GameApp::MakeRuntime() {
    RuntimeConfig config;
    config.seed = options_.seedGiven ? options_.seed : ClockSeed();
    config.verbose = options_.verbose;
    config.dataFolder = options_.dataDir;
    config.assetsFolder = options_.assetsDir;
    // Only a player at a window gets the network probe. Headless runs and screenshots (which must come
    // out the same every run) report net "0" on every machine, without waiting on any network.
    config.platform.connectivityProbe = !options_.headless && options_.screenshot.empty();
    for (const auto& [name, value] : options_.platformOptions) {
        std::string error;
        config.platform.ApplyOption(name, value, error);
        if (!error.empty()) {
            std::fprintf(stderr, "tumble-isles: %s\n", error.c_str());
            return false;
        }
    }
    runtime_ = std::make_unique<GameRuntime>(config);
    return true;
}

bool GameApp::ApplyGameOptions() {
    if (options_.level.empty())
        return true;
    // As --help says: the first level whose scene name contains the text.
    const auto level = game::GameSettings::FindLevelName(options_.level);
    game::GameSettings* settings = game::GameSettings::instance();
    if (!level || settings == nullptr) {
        std::fprintf(stderr, "tumble-isles: unknown level: %s\n", options_.level.c_str());
        return false;
    }
    settings->levelName = *level;
    return true;
}

int GameApp::Run() {
    if (!MakeRuntime() || !ApplyGameOptions())
        return 2;
    if (!options_.headless) {
        std::string error;
        window_ = engine::Window::Create(
            {.width = options_.width, .height = options_.height, .fullscreen = options_.fullscreen}, &error);
        if (!window_) {
            std::fprintf(stderr, "tumble-isles: no window (%s); try --headless\n", error.c_str());
            return 1;
        }
        windowInput_ = std::make_unique<engine::SdlInputSource>();
        runtime_->input().SetSource(windowInput_.get());
        runtime_->world().AddSystem<engine::RenderSystem>(*window_);
        runtime_->world().AddSystem<engine::NavDebugView>(options_.navDebug);
    }
    std::string error;
    if (!runtime_->Boot(options_.scene.empty() ? kBootScene : options_.scene, error))
        return engine::ReportLoadError(error);
    return options_.headless ? RunHeadless() : RunWindowed();
}

bool GameApp::ShouldStop(int frame) const {
    const engine::World& world = runtime_->world();
    if (world.quitRequested())
        return true;
    if (options_.frames > 0 && frame >= options_.frames)
        return true;
    if (options_.seconds > 0.0f && world.time().unscaledTime >= options_.seconds)
        return true;
    return false;
}

bool GameApp::ReachedStopButton(const Autopilot* autopilot) {
    // Two frames running: on a scene's first frame its screens have not closed themselves yet.
    const bool pressable =
        !options_.stopAtButton.empty() && autopilot != nullptr && autopilot->CanPress(options_.stopAtButton);
    stopButtonFrames_ = pressable ? stopButtonFrames_ + 1 : 0;
    if (stopButtonFrames_ < 2)
        return false;
    // The time lets a later run with --seconds show the moments before.
    std::printf("stopped at the button %s after %.3f s\n", options_.stopAtButton.c_str(),
                runtime_->world().time().unscaledTime);
    return true;
}

int GameApp::ReportStopButtonMissed() const {
    std::fprintf(stderr, "tumble-isles: the button %s could not be pressed before the run ended\n",
                 options_.stopAtButton.c_str());
    return 3;
}

int GameApp::RunHeadless() {
    engine::World& world = runtime_->world();
    Autopilot autopilot(world, (options_.seedGiven ? options_.seed : 0) ^ 0x5eedu);
    std::size_t reported = 0;
    int frame = 0;
    bool stopped = false;
    while (!ShouldStop(frame)) {
        autopilot.Drive();
        world.Tick(kFrameSeconds);
        ++frame;
        if (ReachedStopButton(&autopilot)) {
            stopped = true;
            break;
        }
        for (; reported < autopilot.matches().size(); ++reported)
            PrintMatch(autopilot.matches()[reported]);
        if (options_.matches > 0 && static_cast<int>(reported) >= options_.matches)
            break;
        if (options_.frames == 0 && options_.seconds == 0.0f && options_.matches == 0 &&
            frame >= kDefaultHeadlessFrames)
            break;
    }
    const auto& played = autopilot.matches();
    const auto won = std::count_if(played.begin(), played.end(), [](const MatchSummary& m) { return m.won; });
    std::printf("headless run: %d frames, %.2f s of game time, %zu matches, %ld won\n", frame,
                world.time().time, played.size(), static_cast<long>(won));
    return options_.stopAtButton.empty() || stopped ? 0 : ReportStopButtonMissed();
}

int GameApp::RunWindowed() {
    engine::World& world = runtime_->world();
    auto* render = world.FindSystem<engine::RenderSystem>();
    auto last = std::chrono::steady_clock::now();
    std::unique_ptr<Autopilot> autopilot;
    if (options_.autopilot)
        autopilot = std::make_unique<Autopilot>(world, (options_.seedGiven ? options_.seed : 0) ^ 0x5eedu);
    if (!options_.stopAtButton.empty() && !autopilot) {
        std::fprintf(stderr, "tumble-isles: --stop-at-button needs --autopilot\n");
        return 2;
    }
    const bool fixedSteps = !options_.screenshot.empty();
    int frame = 0;
    bool stopped = false;
    const auto feed = [this](const SDL_Event& event) { windowInput_->HandleSdlEvent(&event); };
    while (window_->PollEvents(feed) && !ShouldStop(frame)) {
        const auto size = window_->size();
        const auto drawable = window_->drawableSize();
        windowInput_->SetWindowMetrics(engine::Vec2(size), engine::Vec2(drawable));
        const auto now = std::chrono::steady_clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (autopilot)
            autopilot->Drive();
        world.Tick(fixedSteps ? kFrameSeconds : std::min(seconds, kMaxWindowFrameSeconds));
        ++frame;
        // Stopping before the next Drive leaves the screen as it first showed the button.
        if (ReachedStopButton(autopilot.get())) {
            stopped = true;
            break;
        }
    }
    if (!options_.stopAtButton.empty() && !stopped)
        return ReportStopButtonMissed();
    if (!options_.screenshot.empty() && render != nullptr) {
        if (!render->SaveScreenshot(options_.screenshot)) {
            std::fprintf(stderr, "tumble-isles: could not write %s\n", options_.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace app
