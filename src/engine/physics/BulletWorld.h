#pragma once

// Internal to engine/physics: the Bullet objects behind `PhysicsSystem`, and the records that tie them to the
// components. Nothing outside this folder includes it.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

struct BodyEntry;
struct ColliderEntry;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat ToQuat(const btQuaternion& q) {
    return glm::normalize(Quat(q.w(), q.x(), q.y(), q.z()));
}

enum class ObjectKind { Body, Static, Trigger };

/// The user pointer of every Bullet collision object we add.
struct ObjectInfo {
    ObjectKind kind = ObjectKind::Static;
    /// The body itself (kind Body), or the rigid body a trigger moves with (may be null).
    BodyEntry* body = nullptr;
    /// The collider of a static or trigger object.
    ColliderEntry* collider = nullptr;
};

/// Triangle storage that a Bullet mesh shape points into; must outlive the shape.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;
    /// The rigid body this collider belongs to: its compound (solid) or the body it follows (trigger).
    BodyEntry* body = nullptr;
    bool inCompound = false;
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    MeshStorage mesh;
    /// Own collision object: a static collider or a trigger.
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    Vec3 builtScale{1.0f};
    /// Whether it was a trigger when last built; a change starts its pairs afresh.
    bool builtTrigger = false;
    /// Sum of the transform versions up the chain when last placed.
    std::uint64_t signature = ~std::uint64_t{0};
    /// A trigger that follows a body: its pose in the body's frame, and what it was computed from.
    btTransform bodyOffset = btTransform::getIdentity();
    std::uint64_t offsetSignature = ~std::uint64_t{0};
    std::uint64_t offsetBuild = ~std::uint64_t{0};
    /// The body's `poseStamp` when the trigger was last placed on it.
    std::uint64_t placedStamp = ~std::uint64_t{0};
    /// The hierarchy stamp of the collider's transform when the last sync found it placed (0: never).
    std::uint64_t syncedStamp = 0;
    bool dirty = true;
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    /// Solid colliders in compound child order.
    std::vector<ColliderEntry*> colliders;
    ObjectInfo info;
    btVector3 unitInertia{1.0f, 1.0f, 1.0f};
    /// The centre of mass and principal axes in the object's frame: Bullet's body frame sits there.
    btTransform centreFrame = btTransform::getIdentity();
    /// The principal axes measured from the colliders (the frame's axes unless the inertia is overridden).
    btMatrix3x3 principalAxes = btMatrix3x3::getIdentity();
    Vec3 builtScale{1.0f};
    std::uint64_t writtenVersion = ~std::uint64_t{0};
    /// The hierarchy stamp of the body's transform when the last sync found the body and its colliders in
    /// step with the transforms (0: never); while it holds, the sync skips the body.
    std::uint64_t syncedStamp = 0;
    bool inWorld = false;
    bool dirty = true;
    /// Counts the builds, so that triggers following the body know to measure their offset again.
    std::uint64_t builds = 0;
    /// Grows whenever Bullet's pose of the body is set or stepped, so that its triggers follow only then.
    std::uint64_t poseStamp = 0;
    /// A pose set by MovePosition/MoveRotation that must reach the transform after the step.
    bool moved = false;
    bool activeBeforeStep = false;
    bool hasKinematicTarget = false;
    /// Where a kinematic body sweeps to over the next step (Bullet's pose, at the centre of mass).
    btTransform kinematicTarget = btTransform::getIdentity();
    /// Velocity before the current step, for the contacts' relative velocity.
    Vec3 stepVelocity{0.0f};
    /// Mass-free angular acceleration to add over the next step (radians/s², world axes).
    Vec3 angularAcceleration{0.0f};

    /// Bullet's pose of the body for a pose of its object, and back.
    btTransform BodyPoseFor(const btTransform& objectPose) const { return objectPose * centreFrame; }
    btTransform ObjectPoseOf(const btTransform& bodyPose) const { return bodyPose * centreFrame.inverse(); }
};

/// A touching pair of colliders, `a` the one with the lower serial.
struct Touch {
    std::uint64_t serialA = 0;
    std::uint64_t serialB = 0;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    bool trigger = false;
    float minDistance = 0.0f;
    Vec3 point{0.0f};
    /// Points away from `b`, toward `a`.
    Vec3 normal{0.0f, 1.0f, 0.0f};

    bool operator<(const Touch& other) const {
        return serialA != other.serialA ? serialA < other.serialA : serialB < other.serialB;
    }
    bool SamePair(const Touch& other) const { return serialA == other.serialA && serialB == other.serialB; }
};

enum class ContactCall { CollisionEnter, CollisionStay, CollisionExit, TriggerEnter, TriggerExit };

/// One call to make after the step, to both sides.
struct ContactEvent {
    ContactCall call = ContactCall::CollisionEnter;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec3 velocityA{0.0f};
    Vec3 velocityB{0.0f};
};

/// Bullet's world and its parts, in the order they must be built and torn down.
struct BulletWorld {
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::uint64_t nextSerial = 1;
    bool structureDirty = false;
    bool reattachAll = false;
    std::array<std::uint32_t, 32>* ignoredLayers = nullptr;

    /// Pairs touching after the last step, sorted; and the scratch lists of the current step.
    std::vector<Touch> touching;
    std::vector<Touch> current;
    std::vector<Touch> next;
    std::vector<ContactEvent> events;
};

/// The layer of what a collision object stands for (its body's object, else its collider's).
int LayerOf(const ObjectInfo& info);
/// Whether the layer matrix keeps these two layers apart.
bool IgnoredPair(const BulletWorld& world, int layerA, int layerB);

}  // namespace engine::physics_detail
