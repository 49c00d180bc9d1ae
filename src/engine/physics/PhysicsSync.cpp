#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystemDetail.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::AbsScale;
using physics_detail::BodyEntry;
using physics_detail::ChainSignature;
using physics_detail::ColliderEntry;
using physics_detail::ColliderPoseInObject;
using physics_detail::ColliderWorldPose;
using physics_detail::MayMatch;
using physics_detail::ObjectInfo;
using physics_detail::ObjectKind;
using physics_detail::ObjectPose;

// --- syncing ----------------------------------------------------------------------------------------------

bool PhysicsSystem::SyncBody(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    const Transform& t = entry.rigidbody->transform();
    if (t.version() == entry.writtenVersion) {
        if (entry.hasKinematicTarget) {
            // Bullet sweeps a kinematic body from its last pose to this one over the step.
            body.setWorldTransform(entry.kinematicTarget);
            ++entry.poseStamp;
            entry.hasKinematicTarget = false;
            entry.moved = true;
            if (!stepping_)
                bullet_->world->updateSingleAabb(&body);
        }
        return true;
    }
    if (AbsScale(t) != entry.builtScale) {
        BuildBody(entry);
        return false;
    }
    const btTransform pose = entry.BodyPoseFor(ObjectPose(t));
    body.setWorldTransform(pose);
    ++entry.poseStamp;
    if (!entry.rigidbody->isKinematic()) {
        body.setInterpolationWorldTransform(pose);
        body.activate(true);
    }
    entry.hasKinematicTarget = false;
    entry.writtenVersion = t.version();
    if (!stepping_ || !body.isActive())
        bullet_->world->updateSingleAabb(&body);
    return true;
}

/// Moves the compound's children whose transforms changed under the body; false when one changed scale and
/// the body was built again instead.
bool PhysicsSystem::SyncCompoundChildren(BodyEntry& entry) {
    btRigidBody& body = *entry.body;
    const Transform& t = entry.rigidbody->transform();
    bool moved = false;
    for (ColliderEntry* child : entry.colliders) {
        const Transform& ct = child->collider->transform();
        const std::uint64_t signature = ChainSignature(&ct, &t);
        if (signature == child->signature)
            continue;
        if (AbsScale(ct) != child->builtScale) {
            BuildBody(entry);
            return false;
        }
        entry.compound->updateChildTransform(
            child->childIndex, entry.centreFrame.inverse() * ColliderPoseInObject(*child->collider, t));
        child->signature = signature;
        moved = true;
    }
    if (moved) {
        if (!entry.rigidbody->isKinematic())
            body.activate(true);
        if (!stepping_ || !body.isActive())
            bullet_->world->updateSingleAabb(&body);
    }
    return true;
}

bool PhysicsSystem::InStep(const BodyEntry& entry) {
    // Queries come many times a frame; most hierarchies have not moved since the last one.
    return entry.syncedStamp == entry.rigidbody->transform().hierarchyStamp() && !entry.hasKinematicTarget;
}

void PhysicsSystem::SyncBodyEntry(BodyEntry& entry) {
    if (InStep(entry))
        return;
    const std::uint64_t stamp = entry.rigidbody->transform().hierarchyStamp();
    if (!SyncBody(entry))
        return;
    if (!entry.compound || SyncCompoundChildren(entry))
        entry.syncedStamp = stamp;
}

void PhysicsSystem::SyncFromTransforms(const QueryScope* scope) {
    auto& w = *bullet_;
    // A query only needs what it may find; the rest waits for the next step or a query that may find it.
    // (Asked only of what has moved: most has not, and the question costs more than the stamp.)
    const auto outside = [scope](const ObjectInfo& info) {
        return scope != nullptr && !MayMatch(&info, scope->mask, scope->includeTriggers);
    };
    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (entry.inWorld && !InStep(entry) && !outside(entry.info))
            SyncBodyEntry(entry);
    }
    for (auto& owned : w.colliders) {
        ColliderEntry& entry = *owned;
        if (!entry.object)
            continue;
        const Transform& t = entry.collider->transform();
        const std::uint64_t stamp = t.hierarchyStamp();
        if (entry.info.kind == ObjectKind::Trigger && entry.body && entry.body->inWorld) {
            // A trigger on a body (the kicking leg) rides on the body's pose; only its own chain below the
            // body needs the transforms.
            BodyEntry& body = *entry.body;
            const bool placed = stamp == entry.syncedStamp && entry.offsetBuild == body.builds &&
                                entry.placedStamp == body.poseStamp && !body.moved && InStep(body);
            if (placed || outside(entry.info))
                continue;
            if (scope != nullptr)
                SyncBodyEntry(body);  // the query may have passed over its body
            if (stamp != entry.syncedStamp || entry.offsetBuild != body.builds) {
                const Transform& bodyTransform = body.rigidbody->transform();
                const std::uint64_t signature = ChainSignature(&t, &bodyTransform);
                if (signature != entry.offsetSignature || entry.offsetBuild != body.builds) {
                    if (AbsScale(t) != entry.builtScale) {
                        BuildOwnObject(entry);
                        continue;
                    }
                    entry.bodyOffset = body.BodyPoseFor(ObjectPose(bodyTransform)).inverse() *
                                       ColliderWorldPose(*entry.collider);
                    entry.offsetSignature = signature;
                    entry.offsetBuild = body.builds;
                    entry.placedStamp = ~std::uint64_t{0};
                }
                entry.syncedStamp = stamp;
            }
            // A body moved by MovePosition has a new pose that no stamp records yet.
            if (entry.placedStamp == body.poseStamp && !body.moved)
                continue;
            entry.object->setWorldTransform(body.body->getWorldTransform() * entry.bodyOffset);
            entry.placedStamp = body.poseStamp;
            if (!stepping_)
                w.world->updateSingleAabb(entry.object.get());
            continue;
        }
        if (stamp == entry.syncedStamp || outside(entry.info))
            continue;
        const std::uint64_t signature = ChainSignature(&t, nullptr);
        if (signature != entry.signature) {
            if (AbsScale(t) != entry.builtScale) {
                BuildOwnObject(entry);
                continue;
            }
            const btTransform pose = ColliderWorldPose(*entry.collider);
            entry.object->setWorldTransform(pose);
            entry.object->setInterpolationWorldTransform(pose);
            if (!stepping_ || !entry.object->isActive())
                w.world->updateSingleAabb(entry.object.get());
            entry.signature = signature;
        }
        entry.syncedStamp = stamp;
    }
}

void PhysicsSystem::Prepare() {
    RefreshStructure();
    SyncFromTransforms(nullptr);
    syncedChanges_ = Transform::changeCount();
}

void PhysicsSystem::PrepareForQuery(LayerMask mask, bool includeTriggers) {
    // Many queries come between two steps (every bot looks around): sync only when something may have moved.
    if (!bullet_->structureDirty && syncedChanges_ == Transform::changeCount() &&
        std::none_of(bullet_->bodies.begin(), bullet_->bodies.end(),
                     [](const auto& body) { return body->moved || body->hasKinematicTarget; }))
        return;
    RefreshStructure();
    const QueryScope scope{mask, includeTriggers};
    SyncFromTransforms(&scope);
}

}  // namespace engine
