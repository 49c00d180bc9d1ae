/*
 * Translates SDL events into the engine's input events and holds them until the next `Poll`.
 * `HandleSdlEvent` picks the translation by event type, converting positions to y-up drawable
 * pixels with the sizes last given to `SetWindowMetrics`. SDL's finger ids are mapped to small
 * numbers that live from finger down to finger up or loss of focus. Everything goes through one
 * pending list, including the mouse presence set at construction, so the order of arrival is kept.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

/// SDL numbers buttons 1 (left), 2 (middle), 3 (right); the input system 0, 2, 1.
int Button(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // Extra buttons have no number here; the caller drops them on a negative result.
        default:
            return -1;
    }
}

}  // namespace

SdlInputSource::SdlInputSource(bool mousePresent) {
    SetMousePresent(mousePresent);
}

void SdlInputSource::SetMousePresent(bool present) {
    pending_.push_back(InputEvent::MousePresence(present));
}

// Both sizes are stored even when they are zero, and `ToPixels` copes with that, but a drawable
// size below one pixel isn't reported onward.
void SdlInputSource::SetWindowMetrics(Vec2 windowSize, Vec2 drawableSize) {
    windowSize_ = windowSize;
    drawableSize_ = drawableSize;
    if (drawableSize.x >= 1.0f && drawableSize.y >= 1.0f)
        pending_.push_back(InputEvent::ScreenSize(drawableSize));
}

// Scales first, then flips y against the drawable's height. With a 400 × 800 window and an 800 ×
// 1600 drawable, (100, 200) becomes (200, 1200). Until a window size is known the scale is 1.
Vec2 SdlInputSource::ToPixels(float windowX, float windowY) const {
    const Vec2 scale =
        (windowSize_.x > 0.0f && windowSize_.y > 0.0f) ? drawableSize_ / windowSize_ : Vec2(1.0f);
    const float height = drawableSize_.y > 0.0f ? drawableSize_.y : windowSize_.y;
    return {windowX * scale.x, height - windowY * scale.y};
}

// SDL gives finger positions as fractions of the window with y down, so only the drawable size
// matters: y 0.25 on a height of 1600 gives 1200.
Vec2 SdlInputSource::NormalizedToPixels(float x, float y) const {
    return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

// Only a finger going down passes `create`. For the others, -1 marks a finger that isn't tracked,
// whose event is then dropped.
int SdlInputSource::FingerId(std::int64_t sdlFinger, bool create) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end())
        return it->second;
    if (!create)
        return -1;
    // The smallest id not in use, as phones number their touches.
    int id = 0;
    // With ids 0 and 2 in use, the next finger gets 1.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
        ++id;
    fingers_[sdlFinger] = id;
    return id;
}

bool SdlInputSource::HandleSdlEvent(const void* sdlEvent) {
    if (sdlEvent == nullptr)
        return false;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_MOUSEMOTION:
            pending_.push_back(InputEvent::MouseMove(
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = Button(e.button.button);
            // Still counts as handled input, though nothing is queued.
            if (button < 0)
                return true;
            const Vec2 p = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            pending_.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::MouseDown(p, button)
                                                             : InputEvent::MouseUp(p, button));
            return true;
        }
        case SDL_FINGERDOWN:
            pending_.push_back(InputEvent::TouchBegin(FingerId(e.tfinger.fingerId, true),
                                                      NormalizedToPixels(e.tfinger.x, e.tfinger.y)));
            return true;
        case SDL_FINGERMOTION: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0)
                pending_.push_back(InputEvent::TouchMove(id, NormalizedToPixels(e.tfinger.x, e.tfinger.y)));
            return true;
        }
        case SDL_FINGERUP: {
            const int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) {
                pending_.push_back(InputEvent::TouchEnd(id, NormalizedToPixels(e.tfinger.x, e.tfinger.y)));
                // Frees the id for the next finger. If that one lands before the next poll, its
                // begin carries the same id as the end queued just before, and the input system
                // holds it back for a frame.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }
        case SDL_KEYDOWN:
            // SDL repeats key-down events while a key is held; only the first one is a press.
            if (e.key.repeat == 0)
                pending_.push_back(InputEvent::KeyDown(KeyName(e.key.keysym.sym)));
            return true;
        case SDL_KEYUP:
            pending_.push_back(InputEvent::KeyUp(KeyName(e.key.keysym.sym)));
            return true;
        case SDL_TEXTINPUT:
            pending_.push_back(InputEvent::Text(e.text.text));
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Vec2 window{static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)};
                // The event carries the size in window coordinates, so the drawable size is asked
                // for separately. The window size stands in when the window isn't found or reports
                // an empty drawable.
                Vec2 drawable = window;
                if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                    int dw = 0;
                    int dh = 0;
                    SDL_GL_GetDrawableSize(w, &dw, &dh);
                    if (dw > 0 && dh > 0)
                        drawable = {static_cast<float>(dw), static_cast<float>(dh)};
                }
                SetWindowMetrics(window, drawable);
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                pending_.push_back(InputEvent::FocusLost());
                // Forgetting the fingers means that later motion or lift events from them find no
                // id and are ignored until they go down again. The cancels reach the input system
                // after `FocusLost` has cancelled the same touches, and are then consumed without
                // effect.
                for (const auto& [sdlId, id] : fingers_)
                    pending_.push_back(InputEvent::TouchCancel(id));
                fingers_.clear();
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The strings are moved out, so the list has to be cleared before new events are gathered.
void SdlInputSource::Poll(std::vector<InputEvent>& out) {
    for (InputEvent& e : pending_)
        out.push_back(std::move(e));
    pending_.clear();
}

}  // namespace engine
