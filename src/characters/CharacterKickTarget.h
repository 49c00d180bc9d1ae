#pragma once

#include "characters/KickTarget.h"
#include "engine/core/Ref.h"

namespace characters {

class CharacterPhysics;

/// A kick at another character; every answer reads the target's state at the time of the call. When the
/// target has left the level the kick meets nobody: its last known position stays, it is never knocked
/// down, and pushes and switches go nowhere.
class CharacterKickTarget final : public KickTarget {
public:
    explicit CharacterKickTarget(CharacterPhysics& targetPhysics);

    engine::Vec3 AimPosition() const override;
    engine::Vec3 Position() const override;
    bool IsKnockedDown() const override;
    void Push(Character* pusher, const engine::Vec3& force) override;
    void SetActivity(Activity activity) override;
    bool IsObject(const engine::Object& object) const override;

    /// Null once the target is destroyed.
    CharacterPhysics* targetPhysics() const { return targetPhysics_.get(); }

private:
    /// The target while it is still in the match: none once removed or fallen.
    CharacterPhysics* TargetInPlay() const;

    engine::Ref<CharacterPhysics> targetPhysics_;
    mutable engine::Vec3 lastPosition_{0.0f};
    mutable engine::Vec3 lastAimPosition_{0.0f};
};

}  // namespace characters
