/*
 * Advances the physics world by one fixed step and tells components what touched. Step syncs
 * transforms into Bullet, applies pending spin and drag, simulates, and writes the new poses back.
 * CollectContacts then reduces Bullet's manifolds to a sorted list of pairs and compares it with
 * the pairs touching after the step before, which yields enter, stay and exit events.
 * DispatchEvents comes last, once poses and lists are settled, because the handlers it calls may
 * change colliders and bodies.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystemDetail.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::BodyEntry;
using physics_detail::ColliderEntry;
using physics_detail::ContactCall;
using physics_detail::ContactEvent;
using physics_detail::InfoOf;
using physics_detail::ObjectInfo;
using physics_detail::ResolveCollider;
using physics_detail::RigidbodyOf;
using physics_detail::ToBt;
using physics_detail::ToQuat;
using physics_detail::Touch;
using physics_detail::ToVec;

namespace {

/// A solid pair starts touching within this gap and stays touching while Bullet keeps its contact points
/// (up to its breaking threshold), so a resting body does not flicker between exit and enter.
constexpr float kContactEnterGap = 0.005f;
/// Triggers need a real overlap to report an entry.
constexpr float kTriggerEnterGap = 0.0f;

// The velocity Step stored before simulating, so an impact reports the approach speed and not the
// speed after the bounce. A collider without a body counts as standing still.
Vec3 StepVelocityOf(const ColliderEntry& entry) {
    return entry.body ? entry.body->stepVelocity : Vec3(0.0f);
}

template <class Fn>
void ForEachComponent(Object& object, Fn&& fn) {
    // By index: a call may add components to the object.
    const auto& components = object.components();
    // The size is read anew each round, so components added by a call are visited in the same
    // walk.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->alive())
            fn(*c);
    }
}

/// Both objects of one side: the collider's and, when different, its rigid body's.
template <class Fn>
void ForEachReceiver(Collider& collider, Rigidbody* body, Fn&& fn) {
    Object& own = collider.object();
    ForEachComponent(own, fn);
    // A collider on the body's own object gets one walk; a second would call its components twice.
    if (body && &body->object() != &own)
        ForEachComponent(body->object(), fn);
}

}  // namespace

// --- stepping ---------------------------------------------------------------------------------------------

void PhysicsSystem::OnFixedStep(World& world) {
    Step(world, world.time().fixedDeltaTime);
}

void PhysicsSystem::Step(World& world, float dt) {
    if (!joined_)
        JoinExisting(world);
    // While this is set, the sync skips the bounding box updates of active bodies, which Bullet
    // refreshes itself as it simulates.
    stepping_ = true;
    Prepare();
    stepping_ = false;
    auto& w = *bullet_;
    // A dt of zero or less still syncs the transforms, but simulates nothing, raises no events and
    // leaves the touching pairs as they were.
    if (dt <= 0.0f)
        return;

    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (!entry.inWorld)
            continue;
        btRigidBody& body = *entry.body;
        const Rigidbody& rb = *entry.rigidbody;
        entry.stepVelocity = ToVec(body.getLinearVelocity());
        // A body may fall asleep during the step after moving a last bit; this flag makes sure
        // that pose is still written back.
        entry.activeBeforeStep = body.isActive();
        if (rb.isKinematic())
            continue;
        // Turns pending angular acceleration into velocity: 10 around y with a dt of 0.02 adds
        // 0.2. The angular factor holds back locked axes. It is cleared once used, or it would act
        // again every step, and the body is woken because Bullet doesn't move sleeping ones.
        if (entry.angularAcceleration != Vec3(0.0f)) {
            body.setAngularVelocity(body.getAngularVelocity() +
                                    ToBt(entry.angularAcceleration * dt) * body.getAngularFactor());
            entry.angularAcceleration = Vec3(0.0f);
            body.activate(true);
        }
        if (body.isActive()) {
            // Floored at 0 so that strong drag stops a body instead of reversing it. With a dt of
            // 0.02, a drag of 0.5 keeps 0.99 of the speed, while a drag of 100 would give -1 and
            // is held at 0.
            body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - rb.drag() * dt));
            body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - rb.angularDrag() * dt));
        }
        rb.ClampAngularVelocity(body);
    }

    // With 0 as the substep limit Bullet advances by exactly dt in one go, without saving up
    // leftover time.
    w.world->stepSimulation(dt, 0, dt);

    for (auto& owned : w.bodies) {
        BodyEntry& entry = *owned;
        if (!entry.inWorld)
            continue;
        // Raised even when the body stayed put. Triggers riding on the body compare this stamp
        // with the one they were placed at.
        ++entry.poseStamp;
        btRigidBody& body = *entry.body;
        const bool dynamic = !entry.rigidbody->isKinematic();
        // Contacts may have spun the body past its bound within the step.
        if (dynamic)
            entry.rigidbody->ClampAngularVelocity(body);
        // Skips bodies that slept through the step and kinematic ones that were given no new pose.
        if (!entry.moved && !(dynamic && (entry.activeBeforeStep || body.isActive())))
            continue;
        const btTransform pose = entry.ObjectPoseOf(body.getWorldTransform());
        Transform& t = entry.rigidbody->transform();
        // Writing the step's pose back keeps the body in step, unless something else in its hierarchy moved.
        const bool inStep = entry.syncedStamp == t.hierarchyStamp();
        t.SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
        // Marks this version as written by physics, so the next sync doesn't mistake it for a move
        // from outside, push the pose back and wake the body.
        entry.writtenVersion = t.version();
        if (inStep)
            entry.syncedStamp = t.hierarchyStamp();
        entry.moved = false;
    }

    CollectContacts();
    DispatchEvents();
}

void PhysicsSystem::CollectContacts() {
    auto& w = *bullet_;
    w.current.clear();
    btCollisionDispatcher& dispatcher = *w.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, so it can exist without a
        // contact point.
        if (points == 0)
            continue;
        const ObjectInfo* info0 = InfoOf(manifold->getBody0());
        const ObjectInfo* info1 = InfoOf(manifold->getBody1());
        if (!info0 || !info1)
            continue;
        // The first point speaks for the manifold's colliders, position and normal; the gap is
        // taken over all its points.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderEntry* c0 = ResolveCollider(*info0, first.m_index0);
        ColliderEntry* c1 = ResolveCollider(*info1, first.m_index1);
        if (!c0 || !c1 || c0 == c1)
            continue;
        if (physics_detail::IgnoredPair(w, c0->collider->object().layer(), c1->collider->object().layer()))
            continue;
        float minDistance = first.getDistance();
        for (int p = 1; p < points; ++p)
            minDistance = std::min(minDistance, manifold->getContactPoint(p).getDistance());
        Touch touch;
        touch.trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
        touch.minDistance = minDistance;
        touch.point = ToVec((first.getPositionWorldOnA() + first.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal lies on body 1 and points toward body 0.
        Vec3 normal = ToVec(first.m_normalWorldOnB);
        // Orders the pair by serial, so two colliders give the same key whichever one Bullet lists
        // first: serials 7 and 3 become a = 3, b = 7. The normal flips along with the swap and so
        // points toward a in both cases.
        if (c0->serial > c1->serial) {
            std::swap(c0, c1);
            normal = -normal;
        }
        touch.a = c0;
        touch.b = c1;
        touch.serialA = c0->serial;
        touch.serialB = c1->serial;
        touch.normal = normal;
        w.current.push_back(touch);
    }
    // Brings manifolds of one pair next to each other for the pass below and gives the order that
    // the later merge relies on.
    std::sort(w.current.begin(), w.current.end());
    // A compound pair may bring several manifolds: keep the first, with the smallest gap of them all.
    std::size_t kept = 0;
    // Compacts in place; `kept` never passes i, so no unread entry is overwritten. Gaps of 0.02
    // and -0.01 for one pair leave a single touch with -0.01.
    for (std::size_t i = 0; i < w.current.size(); ++i) {
        if (kept > 0 && w.current[kept - 1].SamePair(w.current[i])) {
            w.current[kept - 1].minDistance =
                std::min(w.current[kept - 1].minDistance, w.current[i].minDistance);
            continue;
        }
        w.current[kept++] = w.current[i];
    }
    w.current.resize(kept);

    w.next.clear();
    w.events.clear();
    auto event = [&](ContactCall call, const Touch& t) {
        ContactEvent e;
        e.call = call;
        e.a = t.a->collider;
        e.b = t.b->collider;
        e.bodyA = RigidbodyOf(*t.a);
        e.bodyB = RigidbodyOf(*t.b);
        e.point = t.point;
        e.normal = t.normal;
        e.velocityA = StepVelocityOf(*t.a);
        e.velocityB = StepVelocityOf(*t.b);
        w.events.push_back(e);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    // Merges two lists sorted the same way. With A and B touching before and B and C found now, A
    // exits, B stays and C enters. `next` is filled in that order too, so it is already sorted for
    // the following step.
    while (i < w.touching.size() || j < w.current.size()) {
        const bool takeOld = j == w.current.size() || (i < w.touching.size() && w.touching[i] < w.current[j]);
        const bool takeNew = i == w.touching.size() || (j < w.current.size() && w.current[j] < w.touching[i]);
        if (takeOld) {
            const Touch& old = w.touching[i++];
            Touch gone = old;
            // The pair has no contact any more, so there is no point to report; the normal is
            // still the one last stored.
            gone.point = Vec3(0.0f);
            event(old.trigger ? ContactCall::TriggerExit : ContactCall::CollisionExit, gone);
        } else if (takeNew) {
            const Touch& now = w.current[j++];
            // A solid pair with a gap of 0.01 is dropped here and tried as new next step; at 0.004
            // it enters.
            if (now.minDistance <= (now.trigger ? kTriggerEnterGap : kContactEnterGap)) {
                event(now.trigger ? ContactCall::TriggerEnter : ContactCall::CollisionEnter, now);
                w.next.push_back(now);
            }
        } else {
            const Touch& now = w.current[j++];
            ++i;
            // The gap isn't checked again for a known pair. A trigger raises no stay event but
            // must still go into `next`, or it would enter again.
            if (!now.trigger)
                event(ContactCall::CollisionStay, now);
            w.next.push_back(now);
        }
    }
    // Swapping instead of copying keeps both buffers allocated.
    w.touching.swap(w.next);
}

void PhysicsSystem::DispatchEvents() {
    // The calls may add, switch off or move colliders: work from a copy of this step's list.
    std::vector<ContactEvent> events;
    events.swap(bullet_->events);
    for (const ContactEvent& e : events) {
        if (e.call == ContactCall::TriggerEnter || e.call == ContactCall::TriggerExit) {
            const bool enter = e.call == ContactCall::TriggerEnter;
            // Each side is told about the other's collider, first a's components and then b's.
            ForEachReceiver(*e.a, e.bodyA,
                            [&](Component& c) { enter ? c.OnTriggerEnter(*e.b) : c.OnTriggerExit(*e.b); });
            ForEachReceiver(*e.b, e.bodyB,
                            [&](Component& c) { enter ? c.OnTriggerEnter(*e.a) : c.OnTriggerExit(*e.a); });
            continue;
        }
        auto call = [&](Component& c, const Collision& collision) {
            switch (e.call) {
                case ContactCall::CollisionEnter:
                    c.OnCollisionEnter(collision);
                    break;
                case ContactCall::CollisionStay:
                    c.OnCollisionStay(collision);
                    break;
                default:
                    c.OnCollisionExit(collision);
                    break;
            }
        };
        // What a's side receives: the other object is the body's when there is one, otherwise the
        // collider's. Velocity is that of b seen from a: with a at 3 and b at -1 along x it is -4,
        // and b's side gets 4.
        Collision toA{e.b,     e.bodyB,  e.bodyB ? &e.bodyB->object() : &e.b->object(),
                      e.point, e.normal, e.velocityB - e.velocityA};
        ForEachReceiver(*e.a, e.bodyA, [&](Component& c) { call(c, toA); });
        // The stored normal points toward a, so it is negated here to point toward the receiver
        // again.
        Collision toB{e.a,     e.bodyA,   e.bodyA ? &e.bodyA->object() : &e.a->object(),
                      e.point, -e.normal, e.velocityA - e.velocityB};
        ForEachReceiver(*e.b, e.bodyB, [&](Component& c) { call(c, toB); });
    }
    // If a handler caused new events to be queued, the swap would throw them away, so it is done
    // for an empty list only.
    if (bullet_->events.empty()) {
        events.clear();
        bullet_->events.swap(events);  // keep the capacity for the next step
    }
}

}  // namespace engine
