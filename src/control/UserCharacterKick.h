#pragma once

#include <memory>
#include <string_view>

#include "characters/CharacterKick.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace characters {
class CharacterEyes;
class CharacterPhysics;
}  // namespace characters

namespace control {

class TouchHandler;

/// The player's kick: in the frame the finger lifts, a knocked-down character in contact is kicked first,
/// else the nearby character with the smallest `AngleTo`, else the air 2 units in front. Every other
/// frame answers none. Sits on the player character's root with its `CharacterPhysics` and
/// `CharacterEyes`.
class UserCharacterKick : public characters::CharacterKick {
public:
    static constexpr std::string_view kTypeName = "UserCharacterKick";

    /// The pointer source; its `touchUp` triggers the kick.
    engine::Ref<TouchHandler> touchHandler;
    /// Search radius for targets, world units.
    float lookAroundDistance = 1.5f;

    std::shared_ptr<characters::KickTarget> FindTarget() override;

    /// The remembered knocked-down character in contact; null when none or destroyed.
    characters::CharacterPhysics* contactTarget() const { return contactTarget_.get(); }

    /// Remembers a knocked-down character touching this one, keeping the one of smaller angle.
    void CheckKnockedDownContact(const engine::Collision& collision);
    void RememberContactTarget(characters::CharacterPhysics& target);
    /// The unsigned angle, degrees, between the target's and this character's positions as vectors from
    /// the world origin (not the angle off this character's facing).
    float AngleTo(const engine::Transform& target) const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    engine::Ref<characters::CharacterPhysics> contactTarget_;
    characters::CharacterPhysics* characterPhysics_ = nullptr;
    engine::Transform* cachedTransform_ = nullptr;
    characters::CharacterEyes* eyes_ = nullptr;
};

}  // namespace control
