#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/PointerSource.h"

namespace engine {

/// The window's input: the app hands every SDL event to `HandleSdlEvent` as it pumps them, and the
/// input system polls the gathered events once per frame. SDL's y-down window coordinates become
/// y-up pixels of the drawable (which differ from window coordinates on high-DPI screens).
///
///     SdlInputSource sdlInput;
///     world.FindSystem<InputSystem>()->SetSource(&sdlInput);
///     sdlInput.SetWindowMetrics({w, h}, {drawableW, drawableH});
///     while (SDL_PollEvent(&e)) sdlInput.HandleSdlEvent(&e);
class SdlInputSource final : public PointerSource {
public:
    /// Says whether the device has a mouse (the first poll reports it); true on desktops.
    explicit SdlInputSource(bool mousePresent = true);

    /// `sdlEvent` points at an `SDL_Event`. True when the event was input (mouse, finger, key, text,
    /// window size or focus); other events are left to the caller.
    bool HandleSdlEvent(const void* sdlEvent);
    /// The window's size in SDL's window coordinates and its drawable size in pixels. Window size
    /// changes that SDL reports update both by themselves.
    void SetWindowMetrics(Vec2 windowSize, Vec2 drawableSize);
    void SetMousePresent(bool present);

    void Poll(std::vector<InputEvent>& out) override;

private:
    Vec2 ToPixels(float windowX, float windowY) const;
    Vec2 NormalizedToPixels(float x, float y) const;
    int FingerId(std::int64_t sdlFinger, bool create);

    std::vector<InputEvent> pending_;
    Vec2 windowSize_{0.0f, 0.0f};
    Vec2 drawableSize_{0.0f, 0.0f};
    std::map<std::int64_t, int> fingers_;
};

}  // namespace engine
