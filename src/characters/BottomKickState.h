#pragma once

#include "characters/Activity.h"
#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace game {
class GameSettings;
}

namespace characters {

/// A kick at a target lying on the ground. The first physics step aims (only when the target is off by
/// more than `maxBottomKickWithoutAimingAngle`) and starts the animation; the attacker is held still
/// throughout. At the animation's key frame the target is pushed directly from here, through a fresh
/// bottom-kick state of its own. Ends with the animation, a push, or a fall.
class BottomKickState final : public CharacterState {
public:
    static inline const int bottomKickHash = engine::Animator::StringToHash("BottomKick");

    explicit BottomKickState(CharacterPhysics& owner);

    void OnWin() override { nextActivity = Activity::Celebrate; }
    /// A win taken back before this state ended: it ends in Move after all.
    void ContinueAfterWin() override { nextActivity = Activity::Move; }
    void PhysicsTick() override;
    void Push(Character* pusher, const engine::Vec3& force) override;

    Activity nextActivity = Activity::Move;
    /// The kick has been aimed and started.
    bool kickStarted = false;
    const game::GameSettings* gameSettings = nullptr;

private:
    void StartKick();
    void HandleKickAnimationFinished();
    void HandleBottomKickKeyFrame();
    void RemoveHandlers();
};

}  // namespace characters
