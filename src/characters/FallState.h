#pragma once

#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace characters {

/// A character dropping through a hole: limp, out of the fight, slowed in water, its label (and in fog its
/// eyes) hidden. Nothing of its own leaves it; the revival does.
class FallState final : public CharacterState {
public:
    /// The speed a body sinks with in water.
    static constexpr float kWaterMaxSpeed = 1.0f;

    explicit FallState(CharacterPhysics& owner);

    void OnWin() override {}
    bool AttackAllowed() override { return false; }
    void PhysicsTick() override;

    bool inWater() const { return inWater_; }
    bool inFog() const { return inFog_; }

protected:
    void OnWater() override { inWater_ = true; }
    void OnFog() override { inFog_ = true; }

private:
    bool inWater_ = false;
    bool inFog_ = false;
};

}  // namespace characters
