#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class InputSystem;
}

namespace control {

/// Reduces the pointer to three facts per frame: a drag is under way, the pointer was released in this
/// frame, and where it is. Reads the mouse's primary button when the device has a mouse, otherwise the
/// first touch; other touches are ignored.
class TouchHandler : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TouchHandler";

    /// The pointer is held and has moved at least the drag threshold away from where it was recorded.
    bool dragActive() const { return dragActive_; }
    /// The pointer was released in this frame (true for exactly that frame; not after a cancel).
    bool touchUp() const { return touchUp_; }
    /// The last recorded pointer position, screen pixels (x right, y up, z 0).
    engine::Vec3 touchPosition() const { return touchPosition_; }

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;

private:
    void MouseStep(const engine::InputSystem& input);
    void TouchStep(const engine::InputSystem& input);
    /// Starts the drag once the pointer lies the threshold away; then follows it. False while below.
    bool Follow(const engine::Vec3& pointer);

    bool dragActive_ = false;
    bool touchUp_ = false;
    engine::Vec3 touchPosition_{0.0f};
};

}  // namespace control
