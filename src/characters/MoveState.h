#pragma once

#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace characters {

/// The running state of a fight: the character runs toward its front all the time, its input steers it,
/// its kick finder may turn the run into a kick, and a push by another character ends the run. It runs
/// upright and only on something: in the air it falls until it lands.
class MoveState final : public CharacterState {
public:
    static inline const int movingHash = engine::Animator::StringToHash("Moving");
    /// The run's acceleration along the negative forward axis, and the extra gravity, per second².
    static constexpr float kRunAcceleration = 150.0f;
    static constexpr float kExtraGravity = 39.24f;
    /// A body whose up axis leans less than this cosine from the vertical (about 0.8°) counts as tilted.
    static constexpr float kUprightCosine = 0.9999f;
    /// A character whose body has touched no ground for longer than this is in the air: it does not run.
    static constexpr float kAirborneSeconds = 0.1f;

    explicit MoveState(CharacterPhysics& owner);

    void Tick() override;
    void PhysicsTick() override;
    void Push(Character* pusher, const engine::Vec3& force) override;
    void OnWin() override;

    /// The steering read in the last frame.
    const engine::Vec3& direction() const { return direction_; }

    /// Whether the body leans off the vertical (a kick pitched it); the run then drops the lean.
    static bool IsTilted(const engine::Transform& transform);

private:
    /// Points the forward axis along the steering at once; without steering, or keeping the heading, only
    /// drops a tilt.
    void Turn(engine::Rigidbody& body, float yaw, const engine::Vec3& forward, bool tilted,
              bool keepHeading) const;
    /// Whether a contact noted at `contactTime` still holds the body up (within `kAirborneSeconds`).
    bool Recently(float contactTime) const;

    engine::Vec3 direction_{0.0f};
};

}  // namespace characters
