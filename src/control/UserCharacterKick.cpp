/*
 * Picks a kick target when the touch handler reports a release. Collision callbacks keep
 * contactTarget_ pointing at a knocked-down character being touched; FindTarget takes and clears
 * it, and searches through the eyes only when it is empty. Both paths rank candidates by AngleTo.
 * The sibling components are fetched once, in Awake.
 */
#include "control/UserCharacterKick.h"

#include "characters/Character.h"
#include "characters/CharacterEyes.h"
#include "characters/CharacterKickTarget.h"
#include "characters/CharacterPhysics.h"
#include "characters/PointKickTarget.h"
#include "control/TouchHandler.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace control {

void UserCharacterKick::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("touchHandler", touchHandler);
    visitor.Field("lookAroundDistance", lookAroundDistance);
}

void UserCharacterKick::Awake() {
    eyes_ = GetComponent<characters::CharacterEyes>();
    characterPhysics_ = GetComponent<characters::CharacterPhysics>();
    cachedTransform_ = &transform();
}

std::shared_ptr<characters::KickTarget> UserCharacterKick::FindTarget() {
    const TouchHandler* handler = touchHandler.get();
    if (handler == nullptr || !handler->touchUp())
        return nullptr;

    // Taken before the reset, which empties the reference. A release uses up the remembered
    // contact; if the two still touch, OnCollisionStay can remember it again for a later kick.
    characters::CharacterPhysics* target = contactTarget_.get();
    contactTarget_.Reset();
    if (target == nullptr && eyes_ != nullptr) {
        float best = 0.0f;
        for (engine::Transform* found : eyes_->FindAllTargetInsideFieldOfView(lookAroundDistance)) {
            auto* physics = found->object().GetComponent<characters::CharacterPhysics>();
            if (physics == nullptr)
                continue;
            // Strictly smaller: among equal angles the one the eyes listed first stays.
            const float angle = AngleTo(*found);
            // The null test lets the first candidate in, since best starts at 0 and no unsigned
            // angle is smaller. Angles of 30, 12 and 12 leave the second candidate chosen.
            if (target == nullptr || angle < best) {
                target = physics;
                best = angle;
            }
        }
    }
    if (target == nullptr) {
        // Nobody near: kick the air in front (the front is the reverse of the forward axis).
        return std::make_shared<characters::PointKickTarget>(transform().position(), -transform().forward());
    }
    return std::make_shared<characters::CharacterKickTarget>(*target);
}

float UserCharacterKick::AngleTo(const engine::Transform& target) const {
    // Falls back to transform() for a call made before Awake.
    const engine::Transform& self = cachedTransform_ != nullptr ? *cachedTransform_ : transform();
    return engine::math::Angle(target.position(), self.position());
}

void UserCharacterKick::CheckKnockedDownContact(const engine::Collision& collision) {
    engine::Object* touching = collision.object;
    if (touching == nullptr || !touching->CompareTag("Character"))
        return;
    auto* other = touching->GetComponent<characters::Character>();
    if (other == nullptr || !other->knockedDown())
        return;
    // While this character is itself knocked down, it remembers no new contact.
    if (characterPhysics_ != nullptr && characterPhysics_->knockedDown)
        return;
    if (auto* physics = other->object().GetComponent<characters::CharacterPhysics>())
        RememberContactTarget(*physics);
}

void UserCharacterKick::RememberContactTarget(characters::CharacterPhysics& target) {
    characters::CharacterPhysics* current = contactTarget_.get();
    if (current == nullptr) {
        contactTarget_ = &target;
        return;
    }
    // The current target's angle is measured anew, since either character may have moved since it
    // was remembered. Equal angles keep the current one.
    if (current != &target && AngleTo(target.transform()) < AngleTo(current->transform()))
        contactTarget_ = &target;
}

void UserCharacterKick::OnCollisionEnter(const engine::Collision& collision) {
    CheckKnockedDownContact(collision);
}

void UserCharacterKick::OnCollisionStay(const engine::Collision& collision) {
    CheckKnockedDownContact(collision);
}

void UserCharacterKick::OnCollisionExit(const engine::Collision& collision) {
    characters::CharacterPhysics* current = contactTarget_.get();
    // Parting from another character must not clear the remembered one.
    if (current != nullptr && collision.object == &current->object())
        contactTarget_.Reset();
}

}  // namespace control
