/*
 * Carries one run of the game from checked options to a process exit code. Run first turns away
 * what can be refused cheaply (display, assets, scene and level names), then builds the runtime,
 * opens a window if one is wanted, boots the start scene and hands control to the headless or the
 * windowed loop. Both loops ask ShouldStop before a frame, let an autopilot act, tick the world
 * once and look for the stop button. A scene that fails to load reaches them through the world's
 * quit request, and sceneLoadFailed_ then decides the exit code.
 */
#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/BuildVersion.h"
#include "app/IconPainter.h"
#include "app/MatchWatchdog.h"
#include "app/QuitSignals.h"
#include "app/RunStats.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/LoadError.h"
#include "engine/core/Scene.h"
#include "engine/devtools/NavDebugView.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/text/FontLookup.h"
#include "game/GameSettings.h"

namespace app {

namespace {
// The step of headless runs and of windowed runs that take a screenshot, whatever the real time
// between frames.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kBootScene = "Boot";
// The end of a headless run that was given no limit of frames, seconds or matches: 600 steps of
// 1/60 s are 10 s of game time.
constexpr int kDefaultHeadlessFrames = 600;
// A match ran past the watchdog's bound of game time.
constexpr int kStalledExitCode = 4;
// A long stall (a dragged window, a debugger) must not become one huge step of the game.
constexpr float kMaxWindowFrameSeconds = 0.1f;
// While the window is away the loop only waits for it to come back, or for a quit.
constexpr int kPausedWaitMs = 100;

// Flushed at once, so that a reader on a pipe sees a match when it ends and not when the buffer
// fills.
void PrintMatch(const MatchSummary& match) {
    std::printf("match %d: %s %s, place %d, victims %d, %.1f s (%d frames)\n", match.number,
                match.scene.c_str(), match.won ? "won" : "lost", match.place, match.victims, match.seconds,
                match.frames);
    std::fflush(stdout);
}

// Used for the world when no seed is given, so two such runs normally differ; a run to be repeated
// needs its seed named.
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The separator depends on the text gathered so far: folders a and b give "a, b", and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::filesystem::path>& folders) {
    std::string text;
    for (const auto& folder : folders)
        text += (text.empty() ? "" : ", ") + folder.string();
    return text;
}

// Returns the exit code itself, so that Run and OpenWindow can end with the same advice and the
// same status.
int ReportNoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "tumble-isles: no display to show the window on (%s); play without a window with "
                 "--headless, or draw off screen with SDL_VIDEODRIVER=offscreen\n",
                 why.c_str());
    return 2;
}
}  // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

// Defaulted here and not in the header, where Window and SdlInputSource are only declared: their
// unique_ptr members need the complete types to delete them.
GameApp::~GameApp() = default;

// The font and the platform options are settled before the GameRuntime is constructed, because its
// constructor already opens the store and changes the default assets folder. A false return
// therefore leaves runtime_ null.
bool GameApp::MakeRuntime() {
    RuntimeConfig config;
    config.seed = options_.seedGiven ? options_.seed : ClockSeed();
    config.verbose = options_.verbose;
    config.dataFolder = options_.dataDir;
    config.assetsFolder = options_.assetsDir;
    std::string tried;
    config.fontFile = engine::FontLookup::FindUsable(options_.font, tried);
    if (config.fontFile.empty()) {
        std::fprintf(stderr,
                     "tumble-isles: no usable font: tried %s; name one with --font FAMILY or --font FILE\n",
                     tried.c_str());
        return false;
    }
    // Only a player at a window gets the network probe. Headless runs and screenshots (which must come
    // out the same every run) report net "0" on every machine, without waiting on any network.
    config.platform.connectivityProbe = !options_.headless && options_.screenshot.empty();
    // Applied on top of the probe setting above, so an option that touches the same field has the
    // last word. The first bad option ends the start.
    for (const auto& [name, value] : options_.platformOptions) {
        std::string error;
        config.platform.ApplyOption(name, value, error);
        if (!error.empty()) {
            std::fprintf(stderr, "tumble-isles: %s\n", error.c_str());
            return false;
        }
    }
    // LogStartUp must come after this: it writes to the runtime's log and reads the default assets
    // root, which the constructor points at a folder named on the command line.
    runtime_ = std::make_unique<GameRuntime>(config);
    LogStartUp(config.fontFile);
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
    // Written before Run boots the first scene, so whatever reads the level from then on finds
    // this one.
    settings->levelName = *level;
    return true;
}

// Looks for the scene through an AssetFolder of its own, as no runtime exists yet. With no scene
// named it checks for scenes/Boot.json, the same fallback Run boots with.
int GameApp::CheckSceneOptions() const {
    // Before the runtime opens the store: a refused run leaves the data folder as it was.
    const engine::AssetFolder assets =
        options_.assetsDir.empty() ? engine::AssetFolder() : engine::AssetFolder(options_.assetsDir);
    const std::string scene = options_.scene.empty() ? kBootScene : options_.scene;
    if (!assets.Exists("scenes", scene, false))
        return engine::ReportLoadError((assets.root() / "scenes" / (scene + ".json")).string() +
                                       ": no such scene");
    if (!options_.level.empty() && !game::GameSettings::FindLevelName(options_.level)) {
        std::fprintf(stderr, "tumble-isles: unknown level: %s\n", options_.level.c_str());
        return 2;
    }
    return 0;
}

int GameApp::Run() {
    // Before anything is made: without a display nothing would be seen, however long it played.
    if (!options_.headless) {
        const std::string missing = engine::Window::MissingDisplay();
        if (!missing.empty())
            return ReportNoDisplay(missing);
    }
    // Asked before the scene check, so that a missing assets folder is reported as such and not as
    // a missing scene.
    if (!FindAssets())
        return 2;
    if (const int status = CheckSceneOptions(); status != 0)
        return status;
    // Stays alive until Run returns, over both loops; ShouldStop and the exit code below read the
    // signal through the static received().
    const QuitSignals quitSignals;
    if (!MakeRuntime())
        return 2;
    ReportDamagedSettings();
    if (!ApplyGameOptions())
        return 2;
    if (!options_.headless) {
        if (const int status = OpenWindow(); status != 0)
            return status;
    }
    StopWhenASceneCannotLoad();
    // The scene manager has said why a scene cannot load.
    std::string error;
    // The load handlers and, with a window, the renderer are in place by now, so they are there
    // for the first scene too.
    if (!runtime_->Boot(options_.scene.empty() ? kBootScene : options_.scene, error))
        return engine::kLoadErrorExitCode;
    int status = options_.headless ? RunHeadless() : RunWindowed();
    // A failed load ends the loop like an ordinary quit, perhaps with status 0 or 3, so the flag
    // has to override what the loop returned.
    if (sceneLoadFailed_)
        status = engine::kLoadErrorExitCode;
    // Destroys the world and saves the store while window_ still holds the GL context.
    // runtime_->world() must not be used after this. The early returns above leave the same work
    // to the runtime's destructor.
    runtime_->Shutdown();
    // A run a signal ended says so, as a shell would for a program the signal had killed.
    const int signal = QuitSignals::received();
    // For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143, whatever status the loop
    // returned.
    return signal != 0 ? 128 + signal : status;
}

// A folder named on the command line is judged alone: if it holds no assets the run is refused,
// with no fallback to the default root, which could quietly play other files.
bool GameApp::FindAssets() const {
    if (!options_.assetsDir.empty()) {
        if (engine::AssetFolder::HoldsAssets(options_.assetsDir))
            return true;
        std::fprintf(stderr,
                     "tumble-isles: --assets-dir %s holds no game assets (it needs the folders scenes and "
                     "resources)\n",
                     options_.assetsDir.c_str());
        return false;
    }
    if (engine::AssetFolder::HoldsAssets(engine::AssetFolder::DefaultRoot()))
        return true;
    std::fprintf(
        stderr,
        "tumble-isles: no game assets found (a folder with scenes and resources); searched %s; name "
        "their folder with --assets-dir DIR\n",
        Joined(engine::AssetFolder::CandidatesNear(engine::AssetFolder::RunningExecutable())).c_str());
    return false;
}

void GameApp::ReportDamagedSettings() const {
    // The game plays on with the built-in settings, which are the shipped ones; the player still hears why.
    game::GameSettings::instance();
    // The call to instance() above is made for its effect alone; asking for the error after it
    // covers a load which that call sets off.
    const std::string& error = game::GameSettings::lastLoadError();
    if (!error.empty())
        std::fprintf(stderr, "tumble-isles: warning: %s\n", error.c_str());
}

void GameApp::LogStartUp(const std::string& fontFile) const {
    const engine::Log& log = runtime_->world().log();
    log.Info(std::string("tumble-isles ") + BuildVersion());
    log.Info("assets: " + engine::AssetFolder::DefaultRoot().string());
    log.Info("data: " + runtime_->dataFolder().string());
    log.Info("font: " + fontFile);
}

void GameApp::LogWindow(const engine::FramePacer& pacer) const {
    const engine::Log& log = runtime_->world().log();
    log.Info("OpenGL: " + window_->glDescription());
    // Turns the pacer's period back into a rate: a period of about 16.67 ms gives 1 / 0.01667,
    // rounded to 60.
    const int paced =
        static_cast<int>(std::lround(1.0 / std::chrono::duration<double>(pacer.period()).count()));
    const int told = window_->refreshRate();
    log.Info(told > 0 ? "display: " + std::to_string(told) + " Hz, vsync " + (window_->vsync() ? "on" : "off")
                      : "display: the driver does not tell its rate; frames held to " +
                            std::to_string(paced) + " Hz, vsync " + (window_->vsync() ? "on" : "off"));
}

// The handlers keep this and a reference to the world. Both stay valid, since the world is
// destroyed before the GameApp that owns its runtime.
void GameApp::StopWhenASceneCannotLoad() {
    // A level that cannot load leaves an empty scene with nothing to play or press: rather than sit there
    // for ever, the run ends; the scene manager has already logged which file and why.
    engine::World& world = runtime_->world();
    // With --verbose, every scene that loads and how long it took.
    world.scenes().OnSceneLoaded.Add(this, [&world](engine::Scene& scene) {
        // Load time in milliseconds: 0.0123 s becomes "12.3 ms". snprintf cuts a longer text to
        // the array's size.
        char took[32];
        std::snprintf(took, sizeof took, "%.1f ms", world.scenes().lastLoadSeconds() * 1000.0);
        world.log().Info("scene " + scene.name() + " loaded in " + took);
    });
    world.scenes().OnSceneLoadFailed.Add(this, [this, &world](const std::string&, const std::string&) {
        // The quit request stops the loop at its next ShouldStop; the flag tells Run that this was
        // a failure and not a player leaving.
        sceneLoadFailed_ = true;
        world.RequestQuit();
    });
}

// Needs the runtime, whose input system and world it extends, and must run before Boot. A missing
// display gives 2, another window failure 1.
int GameApp::OpenWindow() {
    std::string error;
    engine::Window::Failure failure = engine::Window::Failure::None;
    window_ = engine::Window::Create({.width = options_.width,
                                      .height = options_.height,
                                      .fullscreen = options_.fullscreen,
                                      .requireDisplay = true},
                                     &error, &failure);
    if (!window_) {
        if (failure == engine::Window::Failure::NoDisplay)
            return ReportNoDisplay(error);
        std::fprintf(stderr, "tumble-isles: no window (%s); try --headless\n", error.c_str());
        return 1;
    }
    windowInput_ = std::make_unique<engine::SdlInputSource>();
    // The input system gets a plain pointer. windowInput_ is declared ahead of runtime_, so it is
    // destroyed later and outlives its user.
    runtime_->input().SetSource(windowInput_.get());
    window_->SetIcon(IconPainter::Paint(IconPainter::kWindowSize));
    // Added after the systems the runtime made itself, which puts drawing behind input, physics,
    // animation and user interface in the frame order; the navigation view follows the renderer.
    runtime_->world().AddSystem<engine::RenderSystem>(*window_);
    runtime_->world().AddSystem<engine::NavDebugView>(options_.navDebug);
    return 0;
}

bool GameApp::FollowWindowPause(engine::FramePacer& pacer) {
    engine::World& world = runtime_->world();
    const bool away = window_->paused();
    // Acts on a change alone, so a long absence pauses the world once. That pause also makes the
    // runtime flush its journals and store to disk. The return value stays true while the window
    // is paused, and RunWindowed then skips the frame.
    if (away != world.paused()) {
        world.SetPaused(away);
        if (!away)
            pacer.Restart();
    }
    return away;
}

void GameApp::ReportWindowRun(int frames, std::chrono::steady_clock::time_point started,
                              const engine::FramePacer& pacer) const {
    if (!options_.verbose)
        return;
    // Counted from before the first frame and including time spent paused, so a run left in the
    // background shows a lower rate: 300 frames in 5 s are 60.0 per second, in 10 s 30.0.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double paced = 1.0 / std::chrono::duration<double>(pacer.period()).count();
    std::printf("window run: %d frames in %.1f s (%.1f per second), held to %.0f Hz, vsync %s\n", frames,
                wall, wall > 0.0 ? frames / wall : 0.0, paced, window_->vsync() ? "on" : "off");
}

// Asked before a frame with the number already played, so a limit of 3 frames gives exactly 3
// ticks. A limit of 0 means none. The limit of seconds is measured in unscaled time.
bool GameApp::ShouldStop(int frame) const {
    const engine::World& world = runtime_->world();
    if (world.quitRequested() || QuitSignals::received() != 0)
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
    // Must be called once per frame, since it counts calls. A frame without the button starts the
    // count again: yes, no, yes, yes counts 1, 0, 1, 2 and stops at the fourth.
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
    // A status apart from the others here, so that a script can tell a missed button from a
    // refused option (2) or a stalled match (4).
    return 3;
}

int GameApp::RunHeadless() {
    engine::World& world = runtime_->world();
    // The XOR keeps the autopilot's seed different from a given world seed: 1 becomes 0x5eec.
    // Without a given seed the autopilot starts from the same constant while the world is seeded
    // from the clock.
    Autopilot autopilot(world, (options_.seedGiven ? options_.seed : 0) ^ 0x5eedu);
    MatchWatchdog watchdog(options_.watchdogSeconds);
    std::unique_ptr<RunStats> stats;
    if (!options_.statsFile.empty())
        stats = std::make_unique<RunStats>(world);
    std::size_t reported = 0;
    int frame = 0;
    bool stopped = false;
    while (!ShouldStop(frame)) {
        autopilot.Drive();
        world.Tick(kFrameSeconds);
        ++frame;
        if (stats)
            stats->Observe(autopilot);
        // A stall returns from inside the loop, past the closing summary. The statistics are
        // written first, with the stall noted in them, and the exit code stays 4 even if that
        // write fails.
        if (watchdog.Check(world, autopilot, stdout)) {
            if (stats) {
                stats->AddAnomaly(watchdog.Describe(autopilot));
                WriteStats(*stats);
            }
            return kStalledExitCode;
        }
        if (ReachedStopButton(&autopilot)) {
            stopped = true;
            break;
        }
        // reported marks how many matches have been printed, so a frame prints just the newly
        // finished ones and the count can then be held against the limit of matches.
        for (; reported < autopilot.matches().size(); ++reported)
            PrintMatch(autopilot.matches()[reported]);
        if (options_.matches > 0 && static_cast<int>(reported) >= options_.matches)
            break;
        // A stop button does not lift this default: a run given nothing but a button still ends
        // after 600 frames, and with code 3 if the button never came up.
        if (options_.frames == 0 && options_.seconds == 0.0f && options_.matches == 0 &&
            frame >= kDefaultHeadlessFrames)
            break;
    }
    const auto& played = autopilot.matches();
    const auto won = std::count_if(played.begin(), played.end(), [](const MatchSummary& m) { return m.won; });
    std::printf("headless run: %d frames, %.2f s of game time, %zu matches, %ld won\n", frame,
                world.time().time, played.size(), static_cast<long>(won));
    // A failed write is reported ahead of a missed button, so 1 wins over 3.
    if (stats && !WriteStats(*stats))
        return 1;
    return options_.stopAtButton.empty() || stopped ? 0 : ReportStopButtonMissed();
}

bool GameApp::WriteStats(const RunStats& stats) const {
    std::string error;
    if (stats.Write(options_.statsFile, error))
        return true;
    std::fprintf(stderr, "tumble-isles: %s\n", error.c_str());
    return false;
}

int GameApp::RunWindowed() {
    engine::World& world = runtime_->world();
    // May be null, which is why the screenshot step below tests it.
    auto* render = world.FindSystem<engine::RenderSystem>();
    auto last = std::chrono::steady_clock::now();
    std::unique_ptr<Autopilot> autopilot;
    if (options_.autopilot)
        autopilot = std::make_unique<Autopilot>(world, (options_.seedGiven ? options_.seed : 0) ^ 0x5eedu);
    if (!options_.statsFile.empty()) {
        std::fprintf(stderr, "tumble-isles: --stats needs --headless\n");
        return 2;
    }
    if (!options_.stopAtButton.empty() && !autopilot) {
        std::fprintf(stderr, "tumble-isles: --stop-at-button needs --autopilot\n");
        return 2;
    }
    // Fixed steps make the same picture every run; they are not paced, the picture is all that counts.
    const bool fixedSteps = !options_.screenshot.empty();
    engine::FramePacer pacer(window_->refreshRate(), window_->vsync());
    LogWindow(pacer);
    int frame = 0;
    bool stopped = false;
    const auto started = std::chrono::steady_clock::now();
    const auto feed = [this](const SDL_Event& event) { windowInput_->HandleSdlEvent(&event); };
    // Events are polled first, so the input source has them before the frame's tick; a false from
    // PollEvents ends the run without asking ShouldStop.
    while (window_->PollEvents(feed) && !ShouldStop(frame)) {
        // A paused round neither ticks nor counts, so the limits of frames and seconds stand
        // still, while a signal is still noticed by the loop condition.
        if (FollowWindowPause(pacer)) {
            window_->WaitForEvent(kPausedWaitMs);
            last = std::chrono::steady_clock::now();  // the time away is no game time
            continue;
        }
        const auto size = window_->size();
        const auto drawable = window_->drawableSize();
        // Refreshed before the tick, because the window can be resized between frames and its size
        // can differ from the drawable's on a dense display, such as 1280x720 against 2560x1440.
        windowInput_->SetWindowMetrics(engine::Vec2(size), engine::Vec2(drawable));
        const auto now = std::chrono::steady_clock::now();
        const float seconds = std::chrono::duration<float>(now - last).count();
        last = now;
        if (autopilot)
            autopilot->Drive();
        // A frame of 0.016 s passes unchanged, while a stall of 0.5 s advances the game by 0.1 s;
        // the other 0.4 s are dropped and not caught up later.
        world.Tick(fixedSteps ? kFrameSeconds : std::min(seconds, kMaxWindowFrameSeconds));
        ++frame;
        if (!fixedSteps)
            pacer.FrameShown();
        // Stopping before the next Drive leaves the screen as it first showed the button.
        if (ReachedStopButton(autopilot.get())) {
            stopped = true;
            break;
        }
    }
    ReportWindowRun(frame, started, pacer);
    // Returns ahead of the screenshot, so a run that missed its button writes no picture of some
    // other moment.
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
