/*
 * Each update takes one path, mouse or touch, which clears touchUp_, records where a press began
 * and hands later positions to Follow. The recorded position and the drag flag persist between
 * frames, because Follow measures the current pointer against them. Without an input system
 * neither path runs.
 */
#include "control/TouchHandler.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

namespace control {

namespace {

engine::Vec3 OnScreen(const engine::Vec2& p) {
    return {p.x, p.y, 0.0f};
}

}  // namespace

void TouchHandler::Update() {
    const auto* input = world().FindSystem<engine::InputSystem>();
    if (input == nullptr) {
        touchUp_ = false;
        return;
    }
    if (input->mousePresent())
        MouseStep(*input);
    else
        TouchStep(*input);
}

void TouchHandler::MouseStep(const engine::InputSystem& input) {
    // Cleared first, so a release seen in one frame does not last into the next.
    touchUp_ = false;
    if (input.GetMouseButtonDown(0)) {
        // A press only records the start; the drag can begin on a later frame, when Follow
        // measures the distance from here.
        touchPosition_ = OnScreen(input.mousePosition());
        return;
    }
    if (!input.GetMouseButton(0)) {
        touchUp_ = input.GetMouseButtonUp(0);
        dragActive_ = false;
        return;
    }
    Follow(OnScreen(input.mousePosition()));
}

void TouchHandler::TouchStep(const engine::InputSystem& input) {
    touchUp_ = false;
    if (input.touchCount() == 0) {
        dragActive_ = false;
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            touchPosition_ = OnScreen(touch.position);
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            Follow(OnScreen(touch.position));
            break;
        case engine::TouchPhase::Ended:
            dragActive_ = false;
            touchUp_ = true;
            break;
        case engine::TouchPhase::Canceled:
            dragActive_ = false;
            break;
    }
}

bool TouchHandler::Follow(const engine::Vec3& pointer) {
    if (!dragActive_) {
        // Read anew each time: the scene's event system may change it.
        const auto threshold = static_cast<float>(engine::EventSystem::DragThresholdOf(world()));
        // Below the threshold touchPosition_ stays at the press, so small moves add up. With a
        // threshold of 10, a pointer 6 and then 12 pixels away starts the drag on the second step.
        if (engine::math::Distance(touchPosition_, pointer) < threshold)
            return false;
        dragActive_ = true;
    }
    touchPosition_ = pointer;
    return true;
}

}  // namespace control
