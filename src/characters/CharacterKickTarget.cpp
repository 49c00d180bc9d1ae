/*
 * Presents a character's physics as a kick target that can still be asked after the character is
 * gone. The reference is resolved anew on each call; once it yields null, the positions fall back
 * to the last ones read, and pushes and activity switches do nothing.
 */
#include "characters/CharacterKickTarget.h"

#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"

namespace characters {

// Both positions are read at once, so a fallback exists even if the target disappears before the
// first query.
CharacterKickTarget::CharacterKickTarget(CharacterPhysics& targetPhysics)
    : targetPhysics_(&targetPhysics),
      lastPosition_(targetPhysics.transform().position()),
      lastAimPosition_(targetPhysics.originPosition()) {}

engine::Vec3 CharacterKickTarget::AimPosition() const {
    // Refreshed only when asked, so the fallback is the position at the last query, not at the
    // moment the target vanished.
    if (const CharacterPhysics* target = targetPhysics_.get())
        lastAimPosition_ = target->originPosition();
    return lastAimPosition_;
}

engine::Vec3 CharacterKickTarget::Position() const {
    if (const CharacterPhysics* target = targetPhysics_.get())
        lastPosition_ = target->transform().position();
    return lastPosition_;
}

bool CharacterKickTarget::IsKnockedDown() const {
    const CharacterPhysics* target = targetPhysics_.get();
    return target != nullptr && target->knockedDown;
}

CharacterPhysics* CharacterKickTarget::TargetInPlay() const {
    CharacterPhysics* target = targetPhysics_.get();
    // A fallen target stays fallen: only its revival takes it out of Fall.
    return target != nullptr && target->activity() != Activity::Fall ? target : nullptr;
}

void CharacterKickTarget::Push(Character* pusher, const engine::Vec3& force) {
    if (CharacterPhysics* target = TargetInPlay())
        target->Push(pusher, force);
}

void CharacterKickTarget::SetActivity(Activity activity) {
    if (CharacterPhysics* target = TargetInPlay())
        target->SetAc(activity);
}

// Compares identity by address; a target that is gone matches no object.
bool CharacterKickTarget::IsObject(const engine::Object& object) const {
    const CharacterPhysics* target = targetPhysics_.get();
    return target != nullptr && &target->object() == &object;
}

}  // namespace characters
