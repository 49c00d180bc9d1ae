#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Image.h"

// The app and engine/input see SDL's event type only by name; SDL's headers stay in the .cpp files.
union SDL_Event;
struct SDL_Window;

namespace engine {

/// The game's window with its OpenGL 3.3 core context (SDL2 + epoxy). Works on a desktop, under Xvfb
/// and with `SDL_VIDEODRIVER=offscreen` (EGL, no display at all). One per process in practice; the
/// context is current on the thread that made it.
class Window {
public:
    struct Settings {
        std::string title = "Tumble Isles";
        /// Size in window coordinates (points); the drawable may have more pixels on high-DPI screens.
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        bool resizable = true;
        bool highDpi = true;
        bool vsync = true;
        /// Not shown (tests and screenshots on a real display).
        bool hidden = false;
        /// Refuse to open when nobody could see the window: no display and no video driver asked for
        /// (SDL would otherwise fall back to drawing off screen). `SDL_VIDEODRIVER` always wins.
        bool requireDisplay = false;
    };
    enum class Failure {
        None,
        NoDisplay,  ///< `requireDisplay` and no display to show the window on
        Other,      ///< no video driver, no window, no GL 3.3 core context
    };
    using EventHandler = std::function<void(const SDL_Event&)>;
    /// Reads an environment variable; null when it is not set.
    using EnvironmentLookup = std::function<const char*(const char*)>;

    /// Null, with `error` and `failure` set when given, when there is no window to be had.
    static std::unique_ptr<Window> Create(const Settings& settings, std::string* error = nullptr,
                                          Failure* failure = nullptr);
    /// Why no window could be shown, judged from the environment alone (without starting SDL, whose
    /// drivers print their own complaints): empty when a video driver is asked for (`SDL_VIDEODRIVER`)
    /// or a display is named (`DISPLAY`, `WAYLAND_DISPLAY`).
    static std::string MissingDisplay(const EnvironmentLookup& getEnv);
    static std::string MissingDisplay();

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Drains the event queue: quit and close requests, resizes and the fullscreen keys (F11, Alt+Enter)
    /// are handled here, then every event goes to `handler` (input, UI). Returns false once the user
    /// asked to close. Minimising, hiding and the platform's background events pause the window.
    bool PollEvents(const EventHandler& handler = {});
    /// Sleeps until an event is queued or `timeoutMs` has passed; the event stays for `PollEvents`.
    void WaitForEvent(int timeoutMs);
    /// Shows the frame drawn on the default framebuffer.
    void SwapBuffers();

    bool closeRequested() const { return closeRequested_; }
    /// Nobody sees the window: minimised, hidden, or the app is in the background.
    bool paused() const { return minimised_ || hidden_ || inBackground_; }

    /// Whether swaps were asked to wait for the display's vertical refresh and the driver agreed (a
    /// driver may still return at once, as Xvfb and many virtual machines do).
    bool vsync() const { return vsync_; }
    /// The refresh rate of the display the window is on, in hertz; 0 when the driver does not say.
    int refreshRate() const;
    void RequestClose() { closeRequested_ = true; }
    /// The picture the desktop shows for the window (title bar, task switcher); false when SDL refuses it.
    bool SetIcon(const Image& icon);

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    /// Size in window coordinates (points): what mouse events are measured in.
    glm::ivec2 size() const;
    /// Size of the drawable in pixels: what the renderer draws and UI lays out in.
    glm::ivec2 drawableSize() const;
    /// Drawable pixels per window point (1 unless high-DPI).
    float pixelRatio() const;

    /// "vendor Mesa, renderer llvmpipe (LLVM 15.0.6, 256 bits), version 4.5 (Core Profile) Mesa 22.3.6",
    /// for logs.
    const std::string& glDescription() const { return glDescription_; }
    /// The SDL window, for code that talks to SDL itself (input, developer overlays).
    SDL_Window* native() const { return window_; }

private:
    Window() = default;
    void TrackVisibility(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool vsync_ = false;
    bool minimised_ = false;
    bool hidden_ = false;
    bool inBackground_ = false;
    /// A window made hidden on purpose (tests, screenshots) is not paused for being hidden.
    bool pauseWhenHidden_ = true;
    std::string glDescription_;
};

}  // namespace engine
