/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL's events into window state, and
 * answers questions about size, pixels and refresh rate. Create does the set-up in stages, and
 * each failing stage undoes the earlier ones and reports a message and a failure kind; after the
 * last stage the Window object owns everything and its destructor releases it. PollEvents feeds
 * the close flag, the fullscreen switch and the three visibility flags behind paused(), so that
 * state is only as fresh as the last poll.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// glGetString gives null on an error, for example without a current context; that becomes an empty
// string here.
std::string GlString(GLenum name) {
    const auto* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr)
        *error = message;
}

// A variable that is set but empty counts as not set.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

// SDL falls back to these when no display answers: they draw where nobody can see.
bool IsInvisibleDriver(const char* name) {
    const std::string_view driver = name != nullptr ? name : "";
    return driver == "offscreen" || driver == "dummy";
}

// "DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0" or both, as the environment names them.
std::string NamedDisplays() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (IsSet(value))
            named += (named.empty() ? "" : " and ") + std::string(name) + "=" + value;
    }
    return named.empty() ? std::string("the display") : named;
}

}  // namespace

std::string Window::MissingDisplay(const EnvironmentLookup& getEnv) {
#if defined(__APPLE__) || defined(_WIN32)
    (void)getEnv;
    return {};  // the system's own window server is always there
#else
    // One of the three is enough. A named display is not contacted here; Create finds out whether
    // it answers once SDL has started.
    if (IsSet(getEnv("SDL_VIDEODRIVER")) || IsSet(getEnv("DISPLAY")) || IsSet(getEnv("WAYLAND_DISPLAY")))
        return {};
    return "DISPLAY and WAYLAND_DISPLAY are not set";
#endif
}

std::string Window::MissingDisplay() {
    return MissingDisplay([](const char* name) -> const char* { return std::getenv(name); });
}

std::unique_ptr<Window> Window::Create(const Settings& settings, std::string* error, Failure* failure) {
    const auto fail = [&](Failure kind, const std::string& message) {
        SetError(error, message);
        if (failure != nullptr)
            *failure = kind;
        return nullptr;
    };
    // Reset first, so a caller reusing the variable does not read an earlier attempt's failure
    // after a success. The error text is left untouched on success.
    if (failure != nullptr)
        *failure = Failure::None;
    if (settings.requireDisplay) {
        const std::string missing = MissingDisplay();
        if (!missing.empty())
            return fail(Failure::NoDisplay, missing);
    }
    // Each window holds its own reference on the video subsystem; SDL counts them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(Failure::Other, std::string("no video driver: ") + SDL_GetError());
    // SDL_GetHint also reads SDL_VIDEODRIVER from the environment.
    if (settings.requireDisplay && !IsSet(SDL_GetHint(SDL_HINT_VIDEODRIVER)) &&
        IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // No Window exists yet whose destructor could give back the reference on the video
        // subsystem, so each early return from here on does it itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::NoDisplay, NamedDisplays() + " does not answer");
    }
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi)
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Each dimension falls back on its own: 800 by 0 opens as 800 by 960.
    const int width = settings.width > 0 ? settings.width : 540;
    const int height = settings.height > 0 ? settings.height : 960;
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (sdlWindow == nullptr) {
        // Copied before the clean-up, because later SDL calls may replace the stored message.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::Other, "cannot create the window: " + why);
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::Other, "no OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    // epoxy asks the current context for its version, as major times 10 plus minor, so 3.3 reads
    // as 33. This has to follow SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        // Read before the context is deleted, since glGetString needs a current one.
        const std::string version = GlString(GL_VERSION);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(Failure::Other, "OpenGL 3.3 or newer is needed, the driver gives " + version);
    }
    // The swap interval belongs to the current context, and SDL returns 0 when it was accepted. If
    // vsync is not wanted or is refused, the interval is set to 0 and vsync() reports false.
    const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync)
        SDL_GL_SetSwapInterval(0);

    // The constructor is private, which rules out std::make_unique. Once the two handles are
    // stored, the destructor is responsible for them.
    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->fullscreen_ = settings.fullscreen;
    window->vsync_ = vsync;
    window->pauseWhenHidden_ = !settings.hidden;
    window->glDescription_ = "vendor " + GlString(GL_VENDOR) + ", renderer " + GlString(GL_RENDERER) +
                             ", version " + GlString(GL_VERSION);
    return window;
}

// The context goes before the window it was made for. The subsystem is released once, matching the
// single reference taken in Create.
Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The window's own handling comes first, so the handler already sees the new state, and it
// receives the keys used here as well. The close flag is never cleared, so after one close request
// every later call returns false too.
bool Window::PollEvents(const EventHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                    closeRequested_ = true;
                break;
            case SDL_KEYDOWN: {
                const bool altEnter =
                    event.key.keysym.sym == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT) != 0;
                // Key repeats are ignored; otherwise holding the key would keep flipping between
                // the two modes.
                if ((event.key.keysym.sym == SDLK_F11 || altEnter) && event.key.repeat == 0)
                    ToggleFullscreen();
                break;
            }
            default:
                break;
        }
        TrackVisibility(event);
        if (handler)
            handler(event);
    }
    return !closeRequested_;
}

// Minimised, hidden and background are tracked apart, because each ends with its own event. A
// window that was minimised and then hidden stays paused after RESTORED until SHOWN, EXPOSED or
// FOCUS_GAINED arrives.
void Window::TrackVisibility(const SDL_Event& event) {
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            inBackground_ = true;
            return;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            inBackground_ = false;
            return;
        case SDL_WINDOWEVENT:
            break;
        default:
            return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            // Stays false for a window created hidden, so paused() does not stop it.
            hidden_ = pauseWhenHidden_;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            hidden_ = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // On screen again, whatever a window manager said or left unsaid on the way.
            minimised_ = false;
            hidden_ = false;
            break;
        default:
            break;
    }
}

void Window::WaitForEvent(int timeoutMs) {
    // SDL takes -1 as waiting without limit, so negative timeouts are raised to 0, which returns
    // at once.
    SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0));
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the display; the mode is then not queried.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0;
    return std::max(mode.refresh_rate, 0);
}

bool Window::SetIcon(const Image& icon) {
    // SDL reads width times height times 4 bytes from the buffer, so the size must match exactly:
    // a 32 by 32 icon needs 4096. The cast comes first so that the product is not computed in int.
    if (icon.empty() || icon.rgba.size() != static_cast<std::size_t>(icon.width) * icon.height * 4)
        return false;
    // SDL copies the pixels; the surface only lends it the picture for the call. RGBA32 is the bytes R, G,
    // B, A in memory on any machine, as an Image holds them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool fullscreen) {
    // The flag changes only when SDL accepts the switch, so after a refusal ToggleFullscreen tries
    // the same direction again.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

glm::ivec2 Window::size() const {
    glm::ivec2 s{0, 0};
    SDL_GetWindowSize(window_, &s.x, &s.y);
    return s;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 s{0, 0};
    SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
    return s;
}

float Window::pixelRatio() const {
    const glm::ivec2 points = size();
    // A drawable 1080 pixels wide on a window of 540 points gives 2. A width of 0 gives 1 instead
    // of a division by zero.
    return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

}  // namespace engine
