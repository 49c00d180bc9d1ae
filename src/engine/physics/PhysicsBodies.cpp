/*
 * Keeps the Bullet world in step with the registered colliders and rigid bodies. Add, Remove and
 * Rebuild edit the entry lists and set dirty flags; RefreshStructure later does the building,
 * colliders first so that the bodies know their solid children, then the bodies. A solid collider
 * under a registered body becomes part of that body's shape, while a trigger or static collider
 * gets a collision object of its own. Bullet holds shapes by raw pointer, so a body or object has
 * to leave the world before its shapes are freed.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MassFrame.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystemDetail.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using physics_detail::AbsScale;
using physics_detail::BodyEntry;
using physics_detail::ChainSignature;
using physics_detail::ColliderEntry;
using physics_detail::ColliderPoseInObject;
using physics_detail::ColliderWorldPose;
using physics_detail::ObjectInfo;
using physics_detail::ObjectKind;
using physics_detail::ObjectPose;
using physics_detail::ToBt;
using physics_detail::Touch;
using physics_detail::ToVec;

namespace {

// Lower limit for half extents and radii, so a zero size or scale still gives a box, sphere or
// capsule some volume.
constexpr float kMinDimension = 1e-3f;
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

float MaxOf(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Bakes the scale into the dimensions, since the pose given to Bullet carries none. The casts rely
// on shape() matching the collider's class. The entry must outlive the result: the user pointer
// refers to it, and a triangle mesh shape reads its buffers.
std::unique_ptr<btCollisionShape> MakeShape(ColliderEntry& entry, const Vec3& scale, bool movingBody) {
    Collider& c = *entry.collider;
    std::unique_ptr<btCollisionShape> shape;
    switch (c.shape()) {
        case ColliderShape::Box: {
            const Vec3 half =
                glm::max(static_cast<BoxCollider&>(c).size() * 0.5f * scale, Vec3(kMinDimension));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps its margin inside the box; thin boxes need a thinner one.
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            // A smallest half extent of 0.05 is below 0.08, so the margin becomes 0.025.
            if (smallest < kBoxMargin * 2.0f)
                box->setMargin(smallest * 0.5f);
            shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale counts: a scale of (1, 2, 1)
            // doubles the radius.
            const float r = std::max(static_cast<SphereCollider&>(c).radius() * MaxOf(scale), kMinDimension);
            shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ColliderShape::Capsule: {
            auto& capsule = static_cast<CapsuleCollider&>(c);
            const int axis = static_cast<int>(capsule.direction());
            // The radius follows the larger scale of the two axes across the capsule; for Y (axis
            // 1) these are Z and X.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(capsule.radius() * across, kMinDimension);
            // Bullet takes the length without the caps: height 2 and radius 0.5 at scale 1 leave
            // 1. A height below the diameter leaves 0, which is a sphere.
            const float straight = std::max(0.0f, capsule.height() * scale[axis] - 2.0f * r);
            if (axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, straight);
            else if (axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, straight);
            else
                shape = std::make_unique<btCapsuleShape>(r, straight);
            break;
        }
        case ColliderShape::Mesh: {
            auto& mesh = static_cast<MeshCollider&>(c);
            // An empty shape touches nothing, and bad indices stay out of the triangle array. The
            // collider remains registered and can be rebuilt once its mesh is valid.
            if (!mesh.valid()) {
                shape = std::make_unique<btEmptyShape>();
                break;
            }
            if (movingBody) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds update, which then runs once for all points
                // instead of once per point.
                for (const Vec3& v : mesh.vertices())
                    hull->addPoint(ToBt(v * scale), false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                shape = std::move(hull);
                break;
            }
            // Bullet reads these buffers in place instead of copying them, so they live in the
            // entry and must be filled before the tree is built.
            auto& storage = entry.mesh;
            storage.vertices.clear();
            for (const Vec3& v : mesh.vertices()) {
                const Vec3 s = v * scale;
                storage.vertices.insert(storage.vertices.end(), {s.x, s.y, s.z});
            }
            storage.indices = mesh.indices();
            storage.array = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(storage.indices.size() / 3), storage.indices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(mesh.vertices().size()),
                storage.vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            shape = std::make_unique<btBvhTriangleMeshShape>(storage.array.get(), true);
            break;
        }
    }
    shape->setUserPointer(&entry);
    return shape;
}

}  // namespace

// --- membership -------------------------------------------------------------------------------------------

void PhysicsSystem::Add(Collider& collider) {
    // A collider that already belongs to a system is left alone, so a repeated call makes no
    // second entry.
    if (collider.system_)
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    // Colliders and bodies draw serials from one counter, so a serial names one entry in the touch
    // list, and BuildBody can sort children by it.
    entry->serial = bullet_->nextSerial++;
    collider.entry_ = entry.get();
    collider.system_ = this;
    bullet_->colliders.push_back(std::move(entry));
    bullet_->structureDirty = true;
}

void PhysicsSystem::Remove(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry || collider.system_ != this)
        return;
    // Detach and DropPairs still need the entry, so the erase that frees it comes last.
    Detach(*entry);
    DropPairs(entry->serial);
    collider.entry_ = nullptr;
    collider.system_ = nullptr;
    auto& list = bullet_->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; }));
    bullet_->structureDirty = true;
}

// Only marks the entry; the old shape stays in use until RefreshStructure replaces it. A collider
// without an entry is ignored.
void PhysicsSystem::Rebuild(Collider& collider) {
    if (collider.entry_) {
        collider.entry_->dirty = true;
        bullet_->structureDirty = true;
    }
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body.system_)
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    entry->serial = bullet_->nextSerial++;
    body.entry_ = entry.get();
    body.system_ = this;
    bullet_->bodies.push_back(std::move(entry));
    // The new body may take over colliders that are static now or belong to a body higher up, so
    // they all look for their body again.
    bullet_->reattachAll = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Remove(Rigidbody& body) {
    BodyEntry* entry = body.entry_;
    if (!entry || body.system_ != this)
        return;
    // The body leaves the world first, because its shape may refer to the child shapes that are
    // reset in the loop.
    TakeOut(*entry);
    for (auto& collider : bullet_->colliders) {
        if (collider->body != entry)
            continue;
        // A child has no collision object of its own, so there is just a shape to free; the body's
        // list is cleared in one go after the loop.
        if (collider->inCompound) {
            collider->inCompound = false;
            collider->shape.reset();
        } else {
            // A trigger's object carries a pointer to this body entry in its info, so the object
            // is removed before the entry is freed.
            Detach(*collider);
        }
        collider->body = nullptr;
        collider->dirty = true;
    }
    entry->colliders.clear();
    body.entry_ = nullptr;
    body.system_ = nullptr;
    auto& list = bullet_->bodies;
    list.erase(std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; }));
    bullet_->reattachAll = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Rebuild(Rigidbody& body) {
    if (body.entry_) {
        body.entry_->dirty = true;
        bullet_->structureDirty = true;
    }
}

// Picks up components that were enabled before they could find this system. The system_ tests skip
// those already registered, so the call can be repeated.
void PhysicsSystem::JoinExisting(World& world) {
    joined_ = true;
    for (Rigidbody* body : world.FindComponents<Rigidbody>()) {
        if (body->isActiveAndEnabled() && !body->system_)
            Add(*body);
    }
    for (Collider* collider : world.FindComponents<Collider>()) {
        if (collider->isActiveAndEnabled() && !collider->system_)
            Add(*collider);
    }
}

// --- building ---------------------------------------------------------------------------------------------

void PhysicsSystem::TakeOut(BodyEntry& entry) {
    if (!entry.inWorld)
        return;
    Rigidbody& rb = *entry.rigidbody;
    // While a dynamic body is in the world its current velocity lives in Bullet. Copying it back
    // lets BuildBody restore it, so a rebuild does not stop a moving body.
    if (!rb.isKinematic()) {
        rb.velocity_ = ToVec(entry.body->getLinearVelocity());
        rb.angularVelocity_ = ToVec(entry.body->getAngularVelocity());
    }
    bullet_->world->removeRigidBody(entry.body.get());
    entry.inWorld = false;
    // The mark makes the next RefreshStructure put the body back, unless BuildBody is the caller
    // and does so itself.
    entry.dirty = true;
    bullet_->structureDirty = true;
}

void PhysicsSystem::Detach(ColliderEntry& entry) {
    if (entry.inCompound) {
        // The body's shape still points at this collider's shape: take the body out before freeing it.
        BodyEntry& body = *entry.body;
        TakeOut(body);
        std::erase(body.colliders, &entry);
        entry.inCompound = false;
        body.dirty = true;
    }
    if (entry.object) {
        bullet_->world->removeCollisionObject(entry.object.get());
        entry.object.reset();
    }
    // The order matters: the object points at the shape, and a triangle mesh shape reads the
    // buffers in entry.mesh, so each goes before what it uses.
    entry.shape.reset();
    entry.mesh = {};
    entry.childIndex = -1;
}

// Forgets the touches that have this serial on either side. Nothing is reported from here.
void PhysicsSystem::DropPairs(std::uint64_t serial) {
    std::erase_if(bullet_->touching,
                  [serial](const Touch& t) { return t.serialA == serial || t.serialB == serial; });
}

// Builds the separate object of a collider that is not part of a body's shape. A trigger under a
// body records that body in its info; a static collider records none.
void PhysicsSystem::BuildOwnObject(ColliderEntry& entry) {
    Detach(entry);
    Collider& c = *entry.collider;
    const bool trigger = c.isTrigger();
    entry.builtScale = AbsScale(c.transform());
    // The last argument is false even for a trigger that follows a moving body, so a mesh keeps
    // its triangles here instead of becoming a hull.
    entry.shape = MakeShape(entry, entry.builtScale, false);
    entry.info = ObjectInfo{trigger ? ObjectKind::Trigger : ObjectKind::Static,
                            trigger ? entry.body : nullptr, &entry};
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(entry.shape.get());
    const btTransform pose = ColliderWorldPose(c);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    object->setUserPointer(&entry.info);
    object->setFriction(c.friction());
    object->setRestitution(c.bounciness());
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (trigger && entry.body) {
        // Follows a moving body: always awake so its box is refreshed on every step.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        object->setActivationState(ISLAND_SLEEPING);
    }
    // Group 1 with mask -1 is the filter BuildBody uses too, so the filter bits rule out no pair
    // between these objects.
    bullet_->world->addCollisionObject(object.get(), 1, -1);
    entry.object = std::move(object);
    entry.signature = ChainSignature(&c.transform(), nullptr);
    entry.syncedStamp = 0;
}

// Rebuilds a body from its collider list and puts it back into the world. The list must be settled
// first, which RefreshStructure does. The btRigidBody is kept from one build to the next, so state
// that depends on the settings has to be set or cleared again each time.
void PhysicsSystem::BuildBody(BodyEntry& entry) {
    TakeOut(entry);
    Rigidbody& rb = *entry.rigidbody;
    const Transform& bodyTransform = rb.transform();
    const btTransform objectPose = ObjectPose(bodyTransform);
    const bool kinematic = rb.isKinematic();
    entry.builtScale = AbsScale(bodyTransform);

    // Colliders are appended in the order they were reattached. Sorting by serial keeps the child
    // indices, and the collider that supplies the body's friction, independent of that order.
    std::sort(entry.colliders.begin(), entry.colliders.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    for (std::size_t i = 0; i < entry.colliders.size(); ++i) {
        ColliderEntry& child = *entry.colliders[i];
        child.builtScale = AbsScale(child.collider->transform());
        // A kinematic body passes false, so its mesh colliders keep their triangles; on a dynamic
        // body they become hulls.
        child.shape = MakeShape(child, child.builtScale, !kinematic);
        child.childIndex = static_cast<int>(i);
        child.builtTrigger = false;
        child.signature = ChainSignature(&child.collider->transform(), &bodyTransform);
    }

    // Bullet's body frame is the centre of mass on the principal axes; the colliders hang off it.
    std::vector<physics_detail::MassPart> parts;
    parts.reserve(entry.colliders.size());
    for (ColliderEntry* child : entry.colliders)
        parts.push_back({child->shape.get(), ColliderPoseInObject(*child->collider, bodyTransform)});
    const physics_detail::MassFrame massFrame = physics_detail::MeasureMassFrame(parts, rb.CentreOverride());
    entry.centreFrame = massFrame.centre;
    // Keeps the measured axes even when the inertia override below resets the basis of
    // centreFrame.
    entry.principalAxes = massFrame.centre.getBasis();
    // Moments given by hand are about the object's own axes.
    if (rb.InertiaOverride())
        entry.centreFrame.setBasis(btMatrix3x3::getIdentity());
    entry.unitInertia = massFrame.unitInertia;
    const btTransform pose = entry.BodyPoseFor(objectPose);
    // A lone collider whose frame is the body's is used as it is: no compound to walk.
    const bool direct = parts.size() == 1 && parts[0].pose == entry.centreFrame;
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    if (entry.colliders.empty()) {
        // The entry owns the empty shape and reuses it, since the body holds just a raw pointer.
        if (!entry.emptyShape)
            entry.emptyShape = std::make_unique<btEmptyShape>();
        shape = entry.emptyShape.get();
    } else if (direct) {
        shape = entry.colliders[0]->shape.get();
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.colliders.size()));
        // Part poses are in the object's frame and the compound needs them relative to the centre:
        // with unturned axes, a centre at y = 1 puts a part at y = 1.5 at 0.5.
        const btTransform toBody = entry.centreFrame.inverse();
        for (std::size_t i = 0; i < parts.size(); ++i)
            compound->addChildShape(toBody * parts[i].pose, entry.colliders[i]->shape.get());
        shape = compound.get();
    }

    // Bullet reads a mass of zero as immovable by forces, which suits a body that is moved by its
    // pose.
    const float mass = kinematic ? 0.0f : rb.mass();
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : rb.InertiaFor(entry.unitInertia);
    if (!entry.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        entry.body = std::make_unique<btRigidBody>(info);
    } else {
        entry.body->setCollisionShape(shape);
        entry.body->setMassProps(mass, inertia);
    }
    // The body already points at its new shape, so this assignment can free the old compound.
    entry.compound = std::move(compound);
    btRigidBody& body = *entry.body;
    body.updateInertiaTensor();

    // Flags survive from the previous build, and setMassProps marks a massless body static.
    // Clearing these bits first lets a body change between kinematic and dynamic.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (entry.colliders.empty())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // The force variant is needed: setActivationState does not replace DISABLE_DEACTIVATION, so a
    // body that was once kinematic could never sleep again.
    if (kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else
        body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    body.setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between its two poses; making them
    // equal keeps a rebuild from looking like a sudden move.
    body.setInterpolationWorldTransform(pose);
    ++entry.poseStamp;
    body.setDamping(0.0f, 0.0f);  // drag is ours: v *= 1 - drag * dt
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    const int constraints = static_cast<int>(rb.constraints());
    auto factor = [constraints](RigidbodyConstraints flag) {
        // A factor of 0 blocks an axis: FreezePositionY alone gives a linear factor of (1, 0, 1).
        return (constraints & static_cast<int>(flag)) != 0 ? 0.0f : 1.0f;
    };
    body.setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                   factor(RigidbodyConstraints::FreezePositionY),
                                   factor(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                    factor(RigidbodyConstraints::FreezeRotationY),
                                    factor(RigidbodyConstraints::FreezeRotationZ)));
    const Collider* first = entry.colliders.empty() ? nullptr : entry.colliders[0]->collider;
    // A Bullet body has one friction and one restitution, taken here from the child with the
    // lowest serial. The fallbacks equal the defaults of Collider.
    body.setFriction(first ? first->friction() : 0.6f);
    body.setRestitution(first ? first->bounciness() : 0.0f);
    // Bullet's gyroscopic term is added after the angular factor and would turn frozen axes.
    int bodyFlags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    // The flag decides whether addRigidBody gives the body the world's gravity, so it must be set
    // before that call.
    if (rb.useGravity())
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    if (!entry.colliders.empty()) {
        // Fast bodies (a kicked character) sweep instead of passing through thin fences.
        btVector3 middle;
        btScalar radius = 0;
        shape->getBoundingSphere(middle, radius);
        // With a bounding radius of 1, a move of more than 0.5 in one step is swept with a sphere
        // of radius 0.4.
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    }
    entry.info = ObjectInfo{ObjectKind::Body, &entry, nullptr};
    body.setUserPointer(&entry.info);

    bullet_->world->addRigidBody(&body, 1, -1);
    // The flag merely stops addRigidBody from setting gravity; a reused body could still carry the
    // value from an earlier build.
    if (!rb.useGravity() || kinematic)
        body.setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
        // The factors drop the stored speed on frozen axes: FreezePositionY turns (1, 2, 3) into
        // (1, 0, 3).
        body.setLinearVelocity(ToBt(rb.velocity_ * ToVec(body.getLinearFactor())));
        body.setAngularVelocity(ToBt(rb.angularVelocity_ * ToVec(body.getAngularFactor())));
        rb.ClampAngularVelocity(body);
    }
    entry.inWorld = true;
    // Cleared after the work, because TakeOut at the top sets it for a body that was in the world.
    entry.dirty = false;
    ++entry.builds;
    // The pose was just taken from the transform, so a kinematic target set earlier no longer
    // applies.
    entry.hasKinematicTarget = false;
    entry.writtenVersion = bodyTransform.version();
    entry.syncedStamp = 0;
}

// Applies all marks gathered since the last call and returns at once when there are none.
// Colliders come first because attaching or detaching them marks the bodies whose lists change.
void PhysicsSystem::RefreshStructure() {
    auto& w = *bullet_;
    if (!w.structureDirty)
        return;
    for (auto& owned : w.colliders) {
        ColliderEntry& entry = *owned;
        if (!entry.dirty && !w.reattachAll)
            continue;
        Rigidbody* rb = entry.collider->attachedRigidbody();
        // A body that is not registered with this system counts as none.
        BodyEntry* want = rb && rb->system_ == this ? rb->entry_ : nullptr;
        const bool wantChild = want && !entry.collider->isTrigger();
        // After a body is added or removed every collider is looked at, but an unmarked one with
        // the same body and role keeps its shape and object.
        if (!entry.dirty && want == entry.body && wantChild == entry.inCompound)
            continue;
        // Detach finds the old body through entry.body, so it has to run before that field
        // changes.
        Detach(entry);
        // Touches recorded while the collider was of the other kind, solid or trigger, no longer
        // fit it.
        if (entry.builtTrigger != entry.collider->isTrigger())
            DropPairs(entry.serial);
        entry.builtTrigger = entry.collider->isTrigger();
        entry.body = want;
        if (wantChild) {
            // The child has no shape yet; BuildBody makes it in the loop below, which the dirty
            // mark on the body ensures.
            want->colliders.push_back(&entry);
            entry.inCompound = true;
            want->dirty = true;
        } else {
            BuildOwnObject(entry);
        }
        entry.dirty = false;
    }
    w.reattachAll = false;
    for (auto& body : w.bodies) {
        if (body->dirty)
            BuildBody(*body);
    }
    // Cleared at the very end, since TakeOut sets it again during both loops.
    w.structureDirty = false;
}

}  // namespace engine
