#pragma once

#include <array>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/InputEvent.h"
#include "engine/input/PointerSource.h"
#include "engine/input/PointerState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"

namespace engine {

/// Mouse, touches and keys as they stand in the current frame, sampled once per frame before the
/// components' updates. Components reach it through `world().FindSystem<InputSystem>()`.
///
/// Raw events come from the external source (the window's, see `SdlInputSource`) and then from the
/// built-in `scripted()` source, which tests and the headless autopilot write to. Each button, key and
/// finger changes at most once per frame: a release that follows a press in the same frame (a quick
/// tap between two frames) waits for the next frame, so nothing reads a press and its release at once.
///
/// Positions are screen pixels with the origin at the bottom left and y up.
class InputSystem final : public System {
public:
    static constexpr int kMouseButtons = 3;

    InputSystem() = default;

    /// The window's event source; not owned, may be null.
    void SetSource(PointerSource* source) { source_ = source; }
    PointerSource* source() const { return source_; }
    /// Always polled after the external source.
    ScriptedInput& scripted() { return scripted_; }

    void OnBeforeUpdate(World& world) override;
    /// One frame's sampling; `OnBeforeUpdate` calls it. Tests without a world may call it directly.
    void Sample();

    // Mouse. Buttons: 0 primary, 1 secondary, 2 middle; others read false.
    bool mousePresent() const { return mousePresent_; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    // Touches, in the order the fingers went down. Ended and cancelled ones stay for their frame.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// `index` must be below `touchCount()`.
    const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)].touch; }
    std::vector<Touch> touches() const;

    // Keys by name, case-insensitive ("a", "space", "return", "backspace", "escape", "left").
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    /// The characters typed in this frame, UTF-8.
    const std::string& inputString() const { return inputString_; }

    /// The drawable area in pixels (1080 × 1920 until a source tells otherwise).
    Vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 pixels);

    /// The mouse's primary button when a mouse is present, else the first touch.
    PointerState pointer() const;

private:
    struct Button {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct TouchSlot {
        Touch touch;
        Vec2 frameStart{0.0f, 0.0f};
    };

    void BeginFrame();
    /// False when the event would be a second change of the same thing in this frame.
    bool Apply(const InputEvent& event);
    bool Press(Button& button);
    bool Release(Button& button);
    TouchSlot* FindTouch(int finger);
    bool ReleaseEverything();

    PointerSource* source_ = nullptr;
    ScriptedInput scripted_;
    std::deque<InputEvent> pending_;
    std::vector<InputEvent> polled_;

    bool mousePresent_ = false;
    Vec2 mousePosition_{0.0f, 0.0f};
    std::array<Button, kMouseButtons> mouse_{};
    std::map<std::string, Button, std::less<>> keys_;
    std::vector<TouchSlot> touches_;
    std::string inputString_;
    Vec2 screenSize_{1080.0f, 1920.0f};
};

}  // namespace engine
