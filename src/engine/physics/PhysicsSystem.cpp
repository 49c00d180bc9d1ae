/*
 * Sets up and tears down the Bullet world and holds the settings shared by the whole simulation. A
 * new gravity reaches Bullet at once, while a changed layer pair marks the entries dirty so that
 * they are rebuilt later. The counts are read straight from Bullet's side, with no tally kept
 * here.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToVec;

PhysicsSystem::PhysicsSystem() : bullet_(std::make_unique<physics_detail::BulletWorld>()) {
    // Bullet's side reads the layer table through this pointer, so later edits need no copying;
    // `bullet_` is declared last and thus destroyed before the table.
    bullet_->ignoredLayers = &ignoredLayers_;
    bullet_->world->setGravity(ToBt(gravity_));
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& entry : bullet_->colliders) {
        entry->collider->system_ = nullptr;
        entry->collider->entry_ = nullptr;
    }
    for (auto& entry : bullet_->bodies) {
        // Simulated velocities live in the Bullet body, so they are saved before it goes;
        // otherwise `velocity()` would fall back to old values.
        if (entry->inWorld && !entry->rigidbody->isKinematic()) {
            entry->rigidbody->velocity_ = ToVec(entry->body->getLinearVelocity());
            entry->rigidbody->angularVelocity_ = ToVec(entry->body->getAngularVelocity());
        }
        // With both pointers null, a rigid body that outlives the system answers from its own
        // fields.
        entry->rigidbody->system_ = nullptr;
        entry->rigidbody->entry_ = nullptr;
    }
}

void PhysicsSystem::SetGravity(const Vec3& gravity) {
    gravity_ = gravity;
    bullet_->world->setGravity(ToBt(gravity));
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31)
        return;
    auto& a = ignoredLayers_[static_cast<std::size_t>(layerA)];
    auto& b = ignoredLayers_[static_cast<std::size_t>(layerB)];
    // The table stays symmetric: ignoring layers 3 and 5 sets bit 5 of [3] and bit 3 of [5].
    if (ignore) {
        a |= 1u << layerB;
        b |= 1u << layerA;
    } else {
        a &= ~(1u << layerB);
        b &= ~(1u << layerA);
    }
    // Bullet filters pairs only when they first overlap: rebuild everything so the change holds for all.
    for (auto& entry : bullet_->colliders)
        entry->dirty = true;
    for (auto& entry : bullet_->bodies)
        entry->dirty = true;
    bullet_->structureDirty = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
    return physics_detail::IgnoredPair(*bullet_, layerA, layerB);
}

int PhysicsSystem::bodyCount() const {
    return static_cast<int>(bullet_->bodies.size());
}

int PhysicsSystem::colliderCount() const {
    return static_cast<int>(bullet_->colliders.size());
}

int PhysicsSystem::touchingPairCount() const {
    return static_cast<int>(bullet_->touching.size());
}

int PhysicsSystem::narrowphasePairCount() const {
    return bullet_->dispatcher->getNumManifolds();
}

}  // namespace engine
