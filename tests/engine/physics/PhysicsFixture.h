/*
 * Gives the physics tests a World with a PhysicsSystem in it and short helpers to fill and step
 * it. Tests build objects with Make, Ground and Body, then advance time with Steps, which ticks
 * the world at a fixed length. ContactJournal, added to an object, turns the contact callbacks of
 * that object into strings in call order, ready to compare with an expected list.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vec3;

/// Writes every contact and trigger call it gets as "<call>:<other object's name>".
class ContactJournal : public engine::Component {
public:
    explicit ContactJournal(std::vector<std::string>& journal) : journal_(journal) {}

    void OnCollisionEnter(const engine::Collision& c) override { Note("Enter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Note("Stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("Exit", c); }
    void OnTriggerEnter(engine::Collider& other) override {
        journal_.push_back("TriggerEnter:" + other.object().name());
    }
    void OnTriggerExit(engine::Collider& other) override {
        journal_.push_back("TriggerExit:" + other.object().name());
    }

    // The collision of the latest Enter, Stay or Exit call; trigger calls leave it as it was.
    engine::Collision last;

private:
    void Note(const char* call, const engine::Collision& c) {
        last = c;
        journal_.push_back(std::string(call) + ":" + c.object->name());
    }
    // Held by reference, so the vector has to outlive this component.
    std::vector<std::string>& journal_;
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    // With a parent the position is local to it; without one it is in world space.
    engine::Object& Make(const std::string& name, const Vec3& position = Vec3(0.0f),
                         engine::Object* parent = nullptr) {
        engine::Object& o = world.scenes().active().CreateObject(name, parent);
        if (parent)
            o.transform().SetLocalPosition(position);
        else
            o.transform().SetPosition(position);
        return o;
    }
    /// A static box whose top face lies at y = `top`.
    engine::Object& Ground(float top = 0.0f, const Vec3& size = {40.0f, 1.0f, 40.0f}, const Vec3& at = {}) {
        // The centre goes half the height below the top: top -1 and height 1 give y = -1.5. Only x
        // and z of `at` count.
        engine::Object& g = Make("ground", {at.x, top - size.y * 0.5f, at.z});
        g.AddComponent<engine::BoxCollider>()->SetSize(size);
        return g;
    }
    engine::Rigidbody& Body(engine::Object& o, float mass = 1.0f, bool gravity = true) {
        auto* rb = o.AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return *rb;
    }
    // At 0.02 s a step, 50 steps are one simulated second.
    void Steps(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(kStep);
    }

    std::vector<std::string> journal;  // outlives the world, whose teardown may still reach it
    engine::World world{7};
    // Declared after world, which has to be constructed before a system can be added to it.
    engine::PhysicsSystem& physics = world.AddSystem<engine::PhysicsSystem>();
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace physics_test
