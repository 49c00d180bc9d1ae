/*
 * Turns the pointer position into a flat steering direction of unit length, or zero.
 * movingDirection changes the stored centre as it reads, so each call during a drag builds on the
 * call before.
 */
#include "control/UserCharacterInput.h"

#include "control/TouchHandler.h"
#include "game/GameSettings.h"

namespace control {

UserCharacterInput* UserCharacterInput::instance = nullptr;

void UserCharacterInput::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("touchHandler", touchHandler);
}

void UserCharacterInput::Awake() {
    instance = this;
}

void UserCharacterInput::OnDestroy() {
    // A newer input may have taken the slot; destroying an older one must not clear it.
    if (instance == this)
        instance = nullptr;
}

engine::Vec3 UserCharacterInput::movingDirection() const {
    const TouchHandler* handler = touchHandler.get();
    if (handler == nullptr || !handler->dragActive()) {
        // Zero marks the centre as unplaced, so the next drag starts under its own finger.
        joystickOrigin_ = engine::Vec3(0.0f);
        return engine::Vec3(0.0f);
    }
    const engine::Vec3 finger = handler->touchPosition();
    // A centre at pixel (0, 0) reads as missing and is placed again: harmless, the finger is rarely there.
    if (glm::dot(joystickOrigin_, joystickOrigin_) < 0.001f) {
        joystickOrigin_ = finger;
        return engine::Vec3(0.0f);
    }
    const engine::Vec3 towardsCentre = joystickOrigin_ - finger;
    const float distance = engine::math::Magnitude(towardsCentre);
    // A finger exactly on the centre would otherwise divide by zero below.
    if (distance <= engine::math::kEpsilon)
        return engine::Vec3(0.0f);
    const engine::Vec3 n = towardsCentre / distance;
    const float radius = game::GameSettings::instanceOrDefaults().inputControllerRadius;
    // With a radius of 50, centre (100, 100) and finger (100, 300) give n = (0, -1), and the
    // centre moves to (100, 250).
    if (distance > radius)
        joystickOrigin_ = finger + n * radius;
    return {n.x, 0.0f, n.y};
}

}  // namespace control
