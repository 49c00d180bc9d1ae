#pragma once

#include <chrono>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameRuntime.h"

namespace engine {
class FramePacer;
class Window;
class SdlInputSource;
}  // namespace engine

namespace app {

class Autopilot;
class RunStats;

/// Puts the runtime and the game together for one run, in a window or headless.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    /// The process exit code.
    int Run();

private:
    /// 0, or the exit code (the reason on stderr) when the start scene or the level named is not there.
    int CheckSceneOptions() const;
    /// False, with the folders searched on stderr, when there are no assets to play.
    bool FindAssets() const;
    /// False (and a message on stderr) when the options cannot make a runtime or no font can be had.
    bool MakeRuntime();
    /// One warning line when the settings asset is damaged (the game plays on with the built-in ones).
    void ReportDamagedSettings() const;
    /// With --verbose: the version, the assets and data folders, the font.
    void LogStartUp(const std::string& fontFile) const;
    /// With --verbose: the GL driver and the display's rate.
    void LogWindow(const engine::FramePacer& pacer) const;
    /// Applies what the command line says to the game's own settings (the debug level).
    bool ApplyGameOptions();
    /// 0, or the exit code (the reason on stderr) when no window can be had.
    int OpenWindow();
    /// Ends the run (exit code 2) when a later scene, such as a level, fails to load.
    void StopWhenASceneCannotLoad();
    int RunHeadless();
    int RunWindowed();
    /// Follows the window into and out of the background; true while it is there.
    bool FollowWindowPause(engine::FramePacer& pacer);
    /// With --verbose: how fast the window run went.
    void ReportWindowRun(int frames, std::chrono::steady_clock::time_point started,
                         const engine::FramePacer& pacer) const;
    bool ShouldStop(int frame) const;
    bool ReachedStopButton(const Autopilot* autopilot);
    int ReportStopButtonMissed() const;
    /// Writes --stats; false (the reason on stderr) when the file cannot be written.
    bool WriteStats(const RunStats& stats) const;

    AppOptions options_;
    // The window outlives the world: the world's renderer holds GL objects of the window's context.
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SdlInputSource> windowInput_;
    std::unique_ptr<GameRuntime> runtime_;
    bool sceneLoadFailed_ = false;
    int stopButtonFrames_ = 0;  ///< frames running that the --stop-at-button button could be pressed
};

}  // namespace app
