#pragma once

#include <string_view>

#include "characters/CharacterInput.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace control {

class TouchHandler;

/// The player's steering: a floating virtual joystick. The first read of a drag places the centre under
/// the finger; later reads point from the finger towards the centre (against the drag, as every input
/// source points against the direction of travel), screen x to world x and screen y to world z. A finger
/// farther than `inputControllerRadius` pulls the centre after it. Nothing is drawn.
class UserCharacterInput : public characters::CharacterInput {
public:
    static constexpr std::string_view kTypeName = "UserCharacterInput";

    /// The player input created last; nothing in the game reads it. Cleared when that one is destroyed.
    static UserCharacterInput* instance;

    /// The pointer source.
    engine::Ref<TouchHandler> touchHandler;

    engine::Vec3 movingDirection() const override;
    /// The player's steering keeps no state that a new move must forget.
    void Clear() override {}

    /// The joystick's centre in screen pixels; zero while no drag places it.
    engine::Vec3 joystickOrigin() const { return joystickOrigin_; }

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The centre follows the reads, which the interface makes const.
    mutable engine::Vec3 joystickOrigin_{0.0f};
};

}  // namespace control
