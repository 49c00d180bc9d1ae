#pragma once

#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace engine {

enum class InputEventType {
    MousePresence,  ///< `id` 1: the device has a mouse; 0: touch only
    MouseMove,
    MouseDown,  ///< `id`: button, 0 primary, 1 secondary, 2 middle
    MouseUp,
    TouchBegin,  ///< `id`: finger
    TouchMove,
    TouchEnd,
    TouchCancel,
    KeyDown,  ///< `text`: the key's name, lower case ("a", "space", "return", "left shift")
    KeyUp,
    Text,        ///< `text`: typed characters, UTF-8
    ScreenSize,  ///< `position`: the drawable size in pixels
    FocusLost,   ///< the window lost the focus: everything held is let go, touches are cancelled
};

/// One raw happening from an input source, in the order it happened. Positions are screen pixels with
/// the origin at the bottom left and y up.
struct InputEvent {
    InputEventType type = InputEventType::MouseMove;
    int id = 0;
    Vec2 position{0.0f, 0.0f};
    std::string text;

    static InputEvent MousePresence(bool present) {
        return Make(InputEventType::MousePresence, present ? 1 : 0, Vec2(0.0f), {});
    }
    static InputEvent MouseMove(Vec2 p) { return Make(InputEventType::MouseMove, 0, p, {}); }
    static InputEvent MouseDown(Vec2 p, int button = 0) {
        return Make(InputEventType::MouseDown, button, p, {});
    }
    static InputEvent MouseUp(Vec2 p, int button = 0) { return Make(InputEventType::MouseUp, button, p, {}); }
    static InputEvent TouchBegin(int finger, Vec2 p) {
        return Make(InputEventType::TouchBegin, finger, p, {});
    }
    static InputEvent TouchMove(int finger, Vec2 p) { return Make(InputEventType::TouchMove, finger, p, {}); }
    static InputEvent TouchEnd(int finger, Vec2 p) { return Make(InputEventType::TouchEnd, finger, p, {}); }
    static InputEvent TouchCancel(int finger) {
        return Make(InputEventType::TouchCancel, finger, Vec2(0.0f), {});
    }
    static InputEvent KeyDown(std::string name) {
        return Make(InputEventType::KeyDown, 0, Vec2(0.0f), std::move(name));
    }
    static InputEvent KeyUp(std::string name) {
        return Make(InputEventType::KeyUp, 0, Vec2(0.0f), std::move(name));
    }
    static InputEvent Text(std::string utf8) {
        return Make(InputEventType::Text, 0, Vec2(0.0f), std::move(utf8));
    }
    static InputEvent ScreenSize(Vec2 pixels) { return Make(InputEventType::ScreenSize, 0, pixels, {}); }
    static InputEvent FocusLost() { return Make(InputEventType::FocusLost, 0, Vec2(0.0f), {}); }

private:
    static InputEvent Make(InputEventType type, int id, Vec2 position, std::string text) {
        InputEvent e;
        e.type = type;
        e.id = id;
        e.position = position;
        e.text = std::move(text);
        return e;
    }
};

}  // namespace engine
