#pragma once

#include "characters/Activity.h"
#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace engine {
class Transform;
}

namespace game {
class GameSettings;
}

namespace characters {

/// A knocked-down character getting up. While the body lies it is rolled by forces at a foot bone until
/// its forward axis points nearly straight down; then, in one physics step, it is turned upright about its
/// bones, put back on the ground, no longer knocked down, and the wake-up animation starts. When that
/// animation ends the character returns to its next activity. Any push sends it back to Pushed.
class StandUpState final : public CharacterState {
public:
    static inline const int jerkingHash = engine::Animator::StringToHash("Jerking");
    static inline const int wakeUpHash = engine::Animator::StringToHash("WakeUp");
    /// A body moving faster than this (squared speed) is left to settle before the next roll force.
    static constexpr float kMaxRollSquaredSpeed = 1.0f;
    /// The height the upright character is put back at.
    static constexpr float kStandHeight = 0.1f;
    /// Rolling turns a body only about its length: lying pitched (its head on a step, on another body,
    /// against a fence) its forward axis may never come within the turn's angle of straight down. A roll
    /// that has not brought the tilt down by this many degrees...
    static constexpr float kRollProgressAngle = 1.0f;
    /// ...in this long, counted while the body is slow enough to be rolled, is turned upright as it lies.
    static constexpr float kStalledRollSeconds = 1.5f;

    explicit StandUpState(CharacterPhysics& owner);

    void OnWin() override { nextActivity = Activity::Celebrate; }
    /// A win taken back before this state ended: it ends in Move after all.
    void ContinueAfterWin() override { nextActivity = Activity::Move; }
    void PhysicsTick() override;
    void Push(Character* pusher, const engine::Vec3& force) override;

    /// The body is upright and the wake-up animation plays.
    bool wakingUp = false;
    Activity nextActivity = Activity::Move;
    const game::GameSettings* gameSettings = nullptr;

private:
    /// Notes the roll's progress; true once it has stalled.
    bool RollStalled(float tilt, bool slowEnoughToRoll);

    void TurnUpright(float tilt, bool rightHigher);
    static void StraightenUp(engine::Transform& t);
    void HandleWakeUpAnimationFinished();

    /// The smallest tilt the roll has reached, and how long it has been stuck above it.
    float bestTilt_ = 180.0f;
    float stalledSeconds_ = 0.0f;
};

}  // namespace characters
