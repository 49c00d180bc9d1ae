#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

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
    };
    using EventHandler = std::function<void(const SDL_Event&)>;

    /// Null, with `error` set when given, when there is no video driver or no GL 3.3 core context.
    static std::unique_ptr<Window> Create(const Settings& settings, std::string* error = nullptr);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// Drains the event queue: quit and close requests, resizes and the fullscreen keys (F11, Alt+Enter)
    /// are handled here, then every event goes to `handler` (input, UI). Returns false once the user
    /// asked to close.
    bool PollEvents(const EventHandler& handler = {});
    /// Shows the frame drawn on the default framebuffer.
    void SwapBuffers();

    bool closeRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }

    void SetFullscreen(bool fullscreen);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool fullscreen() const { return fullscreen_; }

    /// Size in window coordinates (points): what mouse events are measured in.
    glm::ivec2 size() const;
    /// Size of the drawable in pixels: what the renderer draws and UI lays out in.
    glm::ivec2 drawableSize() const;
    /// Drawable pixels per window point (1 unless high-DPI).
    float pixelRatio() const;

    /// "OpenGL 4.5 (Core Profile) Mesa … / llvmpipe", for logs.
    const std::string& glDescription() const { return glDescription_; }
    /// The SDL window, for code that talks to SDL itself (input, developer overlays).
    SDL_Window* native() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    std::string glDescription_;
};

}  // namespace engine
