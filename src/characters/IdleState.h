#pragma once

#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace characters {

/// Holds a character still: before the match lets it move and after a revival. Pushes only tell the
/// pusher; a hole still makes it fall.
class IdleState final : public CharacterState {
public:
    static inline const int movingHash = engine::Animator::StringToHash("Moving");
    static inline const int jerkingHash = engine::Animator::StringToHash("Jerking");

    explicit IdleState(CharacterPhysics& owner);

    void OnWin() override;
    void PhysicsTick() override;
};

}  // namespace characters
