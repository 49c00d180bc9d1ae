#pragma once

#include "characters/Activity.h"
#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace characters {

/// A kick at a standing target. The attacker is held in place facing the target while the kick animation
/// plays; the kicking leg's collider (switched by the animation) does the hitting, and the victim's own
/// trigger handling turns the touch into a push. Ends with the animation, a push, or a fall.
class KickState final : public CharacterState {
public:
    static inline const int kickHash = engine::Animator::StringToHash("Kick");
    /// A kicking bot spins only while higher than this (world height).
    static constexpr float kSpinMinHeight = 0.15f;

    explicit KickState(CharacterPhysics& owner);

    void OnWin() override { nextActivity = Activity::Celebrate; }
    /// A win taken back before this state ended: it ends in Move after all.
    void ContinueAfterWin() override { nextActivity = Activity::Move; }
    void PhysicsTick() override;
    void Push(Character* pusher, const engine::Vec3& force) override;

    /// Turns the character, by yaw alone through its rigid body, so that its forward axis comes to the
    /// direction `d` (exactly for a horizontal `d`). The front, the negative forward axis, then faces away.
    static void TurnTo(CharacterPhysics& physics, const engine::Vec3& d);

    Activity nextActivity = Activity::Move;
    int spinAxisIndex = 0;
    /// Always 0 for the player's character.
    float spinPower = 0.0f;

private:
    void HandleKickAnimationFinished();
};

}  // namespace characters
