#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

namespace {

std::string GlString(GLenum name) {
    const auto* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

void SetError(std::string* error, const std::string& message) {
    if (error != nullptr)
        *error = message;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Settings& settings, std::string* error) {
    // Each window holds its own reference on the video subsystem; SDL counts them.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("no video driver: ") + SDL_GetError());
        return nullptr;
    }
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

    const int width = settings.width > 0 ? settings.width : 540;
    const int height = settings.height > 0 ? settings.height : 960;
    SDL_Window* sdlWindow = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (sdlWindow == nullptr) {
        SetError(error, std::string("cannot create the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (context == nullptr) {
        SetError(error, std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(sdlWindow, context);
    if (epoxy_gl_version() < 33) {
        SetError(error, "OpenGL 3.3 or newer is needed, the driver gives " + GlString(GL_VERSION));
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

    std::unique_ptr<Window> window(new Window());
    window->window_ = sdlWindow;
    window->context_ = context;
    window->fullscreen_ = settings.fullscreen;
    window->glDescription_ = "OpenGL " + GlString(GL_VERSION) + " / " + GlString(GL_RENDERER);
    return window;
}

Window::~Window() {
    if (context_ != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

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
                if ((event.key.keysym.sym == SDLK_F11 || altEnter) && event.key.repeat == 0)
                    ToggleFullscreen();
                break;
            }
            default:
                break;
        }
        if (handler)
            handler(event);
    }
    return !closeRequested_;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetFullscreen(bool fullscreen) {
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
    return points.x > 0 ? static_cast<float>(drawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

}  // namespace engine
