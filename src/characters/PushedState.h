#pragma once

#include "characters/Activity.h"
#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace characters {

/// A character hit by a kick or a push, until its body has almost stopped. On entry the waiting push is
/// taken in and the knock-down decided (by the distance to the pusher); the next physics step applies the
/// push as one impulse. A character on its feet brakes with an animation chosen by the push direction; a
/// bot spins while it flies high. At rest it stands up (knocked down, or come to rest lying) or returns to
/// its next activity. Further pushes are taken in without leaving the state.
class PushedState final : public CharacterState {
public:
    static inline const int movingHash = engine::Animator::StringToHash("Moving");
    static inline const int jerkingHash = engine::Animator::StringToHash("Jerking");
    static inline const int brakingBackHash = engine::Animator::StringToHash("BrakingBack");
    static inline const int brakingFrontHash = engine::Animator::StringToHash("BrakingFront");
    static inline const int brakingLeftHash = engine::Animator::StringToHash("BrakingLeft");
    static inline const int brakingRightHash = engine::Animator::StringToHash("BrakingRight");
    /// A bot spins only while higher than this (world height).
    static constexpr float kSpinMinHeight = 0.75f;
    /// A push within this many degrees of an axis brakes in that direction.
    static constexpr float kBrakingConeAngle = 45.0f;
    /// The least height of the up axis of a body that ends the push on its feet (60 degrees of tilt); a body
    /// lower than that lies and gets up through the stand-up. A winner must stand straighter (25 degrees)
    /// to celebrate.
    static constexpr float kStandMinUpHeight = 0.5f;
    static constexpr float kCelebrateMinUpHeight = 0.9f;

    explicit PushedState(CharacterPhysics& owner);

    void OnWin() override { nextActivity = Activity::Celebrate; }
    /// A win taken back before this state ended: it ends in Move after all.
    void ContinueAfterWin() override { nextActivity = Activity::Move; }
    void PhysicsTick() override;
    void Push(Character* pusher, const engine::Vec3& force) override;

    /// Where the character goes when it ends the push on its feet.
    Activity nextActivity = Activity::Move;
    /// Index into the settings' spin axes.
    int spinAxisIndex = 0;
    /// Scale of the spin torque; always 0 for the player's character.
    float spinPower = 0.0f;

private:
    void DrawSpin();
    bool ShouldKnockDown() const;
    /// Whether the body stands straight enough to carry on with `nextActivity`.
    bool Upright() const;
    float KnockDownDistance() const;
    void ApplyKnockDown();
    void ChooseBraking();
    void ClearBraking();
};

}  // namespace characters
