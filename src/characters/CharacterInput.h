#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace characters {

/// The steering of a character (the player's joystick, a bot's path following). Only the move state asks.
class CharacterInput : public engine::Component {
public:
    /// This frame's steering: zero for none, else the horizontal direction the character's forward axis is
    /// to take. A character's front is its negative forward axis, so it travels the opposite way.
    virtual engine::Vec3 movingDirection() const = 0;
    /// Forgets any steering state; called when the character starts moving.
    virtual void Clear() = 0;
};

}  // namespace characters
