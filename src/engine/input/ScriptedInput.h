#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/PointerSource.h"

namespace engine {

/// Input written ahead of time, frame by frame, for tests and the headless autopilot. Events go into
/// the frame being written; `NextFrame` closes it. Each `Poll` (one per frame) hands out the oldest
/// frame, so a script plays back one frame per world tick. Positions are screen pixels, y up.
///
///     input.MouseDown({540, 960}).NextFrame().MouseMove({600, 960}).NextFrame().MouseUp({600, 960});
///
/// Any mouse event makes the mouse present; `MousePresent(false)` turns the device into a touch one.
class ScriptedInput final : public PointerSource {
public:
    ScriptedInput& Send(InputEvent event);

    ScriptedInput& MousePresent(bool present);
    ScriptedInput& MouseMove(Vec2 position);
    ScriptedInput& MouseDown(Vec2 position, int button = 0);
    ScriptedInput& MouseUp(Vec2 position, int button = 0);
    ScriptedInput& TouchBegin(int finger, Vec2 position);
    ScriptedInput& TouchMove(int finger, Vec2 position);
    ScriptedInput& TouchEnd(int finger, Vec2 position);
    ScriptedInput& TouchCancel(int finger);
    ScriptedInput& KeyDown(std::string name);
    ScriptedInput& KeyUp(std::string name);
    /// Typed characters, UTF-8 (what a text field receives).
    ScriptedInput& Type(std::string utf8);
    ScriptedInput& ScreenSize(Vec2 pixels);
    ScriptedInput& FocusLost();

    /// Closes the frame being written (an empty one when nothing was written) and adds `frames` − 1
    /// empty frames after it.
    ScriptedInput& NextFrame(int frames = 1);

    // Whole gestures; each leaves its last frame closed.
    /// Mouse down at `position`, one frame, mouse up there, one frame.
    ScriptedInput& Click(Vec2 position);
    /// Finger down at `position`, one frame, lift there, one frame.
    ScriptedInput& Tap(Vec2 position, int finger = 0);
    /// Down at `from`, `steps` frames of moves in a straight line ending at `to`, up at `to`.
    ScriptedInput& Drag(Vec2 from, Vec2 to, int steps, bool touch = false, int finger = 0);
    /// Key down, one frame, key up, one frame.
    ScriptedInput& PressKey(const std::string& name);

    /// No frame is waiting.
    bool empty() const { return frames_.empty(); }
    std::size_t pendingFrames() const { return frames_.size(); }
    void Clear();

    void Poll(std::vector<InputEvent>& out) override;

private:
    std::deque<std::vector<InputEvent>> frames_;
    bool open_ = false;  // the last frame is still being written
};

}  // namespace engine
