#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Object;
struct Collision;
}  // namespace engine

namespace characters {

class Character;
class CharacterPhysics;

/// One activity of a character's state machine. A state is built fresh by `CharacterPhysics::SetActivity`
/// (its constructor performs the entry steps) and dropped at the next switch. The base holds what every
/// state shares: contacts with fences and knocked-down characters, a kicking leg, holes, water and fog.
///
/// Subscribe to the animation events of `CharacterAnimationsEvents` with this state as key
/// (`event.Add(this, ...)`): when the state is dropped the switch removes every such subscription, so a
/// dropped state never reacts to a late animation event. A dropped state object stays alive until the
/// character's next frame or physics step, so a state may switch activity from inside its own handlers.
class CharacterState {
public:
    explicit CharacterState(CharacterPhysics& owner) : characterPhysics_(&owner) {}
    CharacterState(const CharacterState&) = delete;
    CharacterState& operator=(const CharacterState&) = delete;
    virtual ~CharacterState() = default;

    /// Raised when the character enters a "Hole"; the owner subscribes its fall handling.
    engine::Event<> OnFallenDown;

    CharacterPhysics& characterPhysics() const { return *characterPhysics_; }

    /// A win was announced (and is re-announced after every switch while it is pending).
    virtual void OnWin() = 0;
    /// Whether the character still takes part in the fight; false only while falling.
    virtual bool AttackAllowed() { return true; }
    /// Every frame.
    virtual void Tick() {}
    /// Every physics step.
    virtual void PhysicsTick() {}
    /// A push by `pusher` (none for a fence). The base only tells the pusher that its kick reached a
    /// victim; every override runs the base too.
    virtual void Push(Character* pusher, const engine::Vec3& force);
    /// The match asks a celebrating winner to carry on.
    virtual void ContinueAfterWin() {}

    /// A collider touches the character (first touch and every step while touching).
    void HandleCollision(const engine::Collision& collision);
    /// The character entered a trigger volume.
    void HandleTrigger(engine::Collider& other);
    /// The upward share of a leg hit by `kicker`; tilts a kicked bot as a side effect.
    float KickUpFactor(engine::Object& kicker);

protected:
    virtual void OnWater() {}
    virtual void OnFog() {}

private:
    void HandleFenceContact(const engine::Collision& collision);
    void HandleCharacterContact(const engine::Collision& collision);
    void HandleLegHit(engine::Collider& leg);

    CharacterPhysics* characterPhysics_;
};

}  // namespace characters
