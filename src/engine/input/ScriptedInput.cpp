/*
 * Builds a queue of event lists, one list per frame, and plays them back from the front. The event
 * methods all go through `Send`, which writes to the last list while `open_` is set and starts a
 * new one otherwise. `NextFrame` ends that list, and the gestures are chains of these calls.
 * `Poll` removes one list per call, so writing and playback can be interleaved.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

ScriptedInput& ScriptedInput::Send(InputEvent event) {
    if (!open_) {
        frames_.emplace_back();
        open_ = true;
    }
    frames_.back().push_back(std::move(event));
    return *this;
}

ScriptedInput& ScriptedInput::MousePresent(bool present) {
    return Send(InputEvent::MousePresence(present));
}
ScriptedInput& ScriptedInput::MouseMove(Vec2 position) {
    return Send(InputEvent::MouseMove(position));
}
ScriptedInput& ScriptedInput::MouseDown(Vec2 position, int button) {
    return Send(InputEvent::MouseDown(position, button));
}
ScriptedInput& ScriptedInput::MouseUp(Vec2 position, int button) {
    return Send(InputEvent::MouseUp(position, button));
}
ScriptedInput& ScriptedInput::TouchBegin(int finger, Vec2 position) {
    return Send(InputEvent::TouchBegin(finger, position));
}
ScriptedInput& ScriptedInput::TouchMove(int finger, Vec2 position) {
    return Send(InputEvent::TouchMove(finger, position));
}
ScriptedInput& ScriptedInput::TouchEnd(int finger, Vec2 position) {
    return Send(InputEvent::TouchEnd(finger, position));
}
ScriptedInput& ScriptedInput::TouchCancel(int finger) {
    return Send(InputEvent::TouchCancel(finger));
}
ScriptedInput& ScriptedInput::KeyDown(std::string name) {
    return Send(InputEvent::KeyDown(std::move(name)));
}
ScriptedInput& ScriptedInput::KeyUp(std::string name) {
    return Send(InputEvent::KeyUp(std::move(name)));
}
ScriptedInput& ScriptedInput::Type(std::string utf8) {
    return Send(InputEvent::Text(std::move(utf8)));
}
ScriptedInput& ScriptedInput::ScreenSize(Vec2 pixels) {
    return Send(InputEvent::ScreenSize(pixels));
}
ScriptedInput& ScriptedInput::FocusLost() {
    return Send(InputEvent::FocusLost());
}

// Closing an open frame adds nothing for the first count: after a `Send`, `NextFrame(3)` adds two
// empty frames, while with no open frame it adds three. Counts below 1 act like 1.
ScriptedInput& ScriptedInput::NextFrame(int frames) {
    if (!open_)
        frames_.emplace_back();
    open_ = false;
    for (int i = 1; i < frames; ++i)
        frames_.emplace_back();
    return *this;
}

ScriptedInput& ScriptedInput::Click(Vec2 position) {
    return MouseDown(position).NextFrame().MouseUp(position).NextFrame();
}

ScriptedInput& ScriptedInput::Tap(Vec2 position, int finger) {
    return TouchBegin(finger, position).NextFrame().TouchEnd(finger, position).NextFrame();
}

ScriptedInput& ScriptedInput::Drag(Vec2 from, Vec2 to, int steps, bool touch, int finger) {
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(steps, 1);
    if (touch)
        TouchBegin(finger, from);
    else
        MouseDown(from);
    NextFrame();
    for (int i = 1; i <= steps; ++i) {
        // Starts at i = 1 because the press already sits at `from`: x 100 to 200 in 4 steps gives
        // 125, 150, 175 and 200. With the press and release frames that makes six frames.
        const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        if (touch)
            TouchMove(finger, p);
        else
            MouseMove(p);
        NextFrame();
    }
    if (touch)
        TouchEnd(finger, to);
    else
        MouseUp(to);
    return NextFrame();
}

ScriptedInput& ScriptedInput::PressKey(const std::string& name) {
    return KeyDown(name).NextFrame().KeyUp(name).NextFrame();
}

void ScriptedInput::Clear() {
    frames_.clear();
    open_ = false;
}

void ScriptedInput::Poll(std::vector<InputEvent>& out) {
    if (frames_.empty())
        return;
    for (InputEvent& e : frames_.front())
        out.push_back(std::move(e));
    frames_.pop_front();
    // The frame just handed out may have been the one still being written. Without this reset the
    // next `Send` would call `back()` on an empty deque.
    if (frames_.empty())
        open_ = false;
}

}  // namespace engine
