/*
 * Runs small physics scenes step by step and checks which contact and trigger calls reach the
 * ContactJournal components in them. A journal adds each call to a vector of strings such as
 * "Enter:ground", naming the other side, so the tests can compare order and count as well as
 * content. Each test sets up colliders, bodies and listeners, moves something by velocity or by
 * its transform, and then looks at the lists. Solid contacts are expected to go Enter, Stay, Exit,
 * and triggers to report entering and leaving.
 */
#include <algorithm>

#include "PhysicsFixture.h"

using engine::Vec3;
using physics_test::ContactJournal;

namespace {

class ContactTest : public physics_test::PhysicsFixture {
protected:
    /// The journal's entries after each step, to check that a pair reports at most once per step.
    std::vector<std::size_t> StepAndCount(int steps) {
        // These are running totals, not counts per step: a first call in the fourth step gives 0,
        // 0, 0, 1, 2 and so on.
        std::vector<std::size_t> sizes;
        for (int i = 0; i < steps; ++i) {
            Steps(1);
            sizes.push_back(journal.size());
        }
        return sizes;
    }
    /// "Enter", then only "Stay" for every later step, then optionally one "Exit".
    static void ExpectEnterStaysExit(const std::vector<std::string>& calls, const std::string& other,
                                     bool exits) {
        // Three calls guarantee at least one "Stay" even when the last call is an "Exit". A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.front(), "Enter:" + other);
        // With five calls and an exit there are 5 - 1 - 1 = 3 stays, at places 1 to 3, and the
        // exit is at place 4.
        const std::size_t stays = calls.size() - 1 - (exits ? 1 : 0);
        for (std::size_t i = 1; i <= stays; ++i)
            ASSERT_EQ(calls[i], "Stay:" + other) << "call " << i;
        if (exits) {
            EXPECT_EQ(calls.back(), "Exit:" + other);
        }
    }
};

TEST_F(ContactTest, RestingBodyEntersOnceThenStaysOnEveryStep) {
    engine::Object& ground = Ground(0.0f);
    std::vector<std::string> groundCalls;
    ground.AddComponent<ContactJournal>(groundCalls);
    engine::Object& box = Make("box", {0, 0.6f, 0});
    box.AddComponent<engine::BoxCollider>();
    Body(box);
    auto* mine = box.AddComponent<ContactJournal>(journal);

    const auto sizes = StepAndCount(60);
    ExpectEnterStaysExit(journal, "ground", false);
    // Finds the first step after which the journal held one entry. If that is index 4, the 60
    // steps must have produced 60 - 4 = 56 calls. If no step matches, the result is 60 and the
    // next line fails.
    const auto enterStep = std::find(sizes.begin(), sizes.end(), 1u) - sizes.begin();
    EXPECT_LT(enterStep, 10);
    EXPECT_EQ(journal.size(), sizes.size() - static_cast<std::size_t>(enterStep));  // one call per step
    ExpectEnterStaysExit(groundCalls, "box", false);
    EXPECT_EQ(groundCalls.size(), journal.size());

    EXPECT_EQ(mine->last.collider, ground.GetComponent<engine::BoxCollider>());
    // The ground has a collider but no Rigidbody, so the collision has none to report.
    EXPECT_EQ(mine->last.rigidbody, nullptr);
    EXPECT_NEAR(mine->last.normal.y, 1.0f, 1e-3f);  // away from the ground, toward the box
    EXPECT_NEAR(mine->last.point.y, 0.0f, 0.02f);
}

TEST_F(ContactTest, BodySlidingOffAnEdgeExitsOnceAndIsToldNothingMore) {
    engine::Object& ledge = Ground(0.0f, {2, 1, 2});
    ledge.SetName("ledge");
    ledge.GetComponent<engine::BoxCollider>()->SetFriction(0.0f);
    engine::Object& box = Make("box", {0, 0.5f, 0});
    auto* collider = box.AddComponent<engine::BoxCollider>();
    collider->SetSize({0.5f, 1, 0.5f});
    // With no friction on either collider the box keeps its speed along the ledge, and the frozen
    // rotation below keeps it from tipping at the edge.
    collider->SetFriction(0.0f);
    auto& rb = Body(box);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    box.AddComponent<ContactJournal>(journal);
    // Lets the box settle on the ledge before it is pushed.
    Steps(10);
    rb.SetVelocity({3, 0, 0});
    Steps(100);
    // Makes sure the box really left the ledge and fell. Without that, the checks of the exit
    // would say nothing about later steps.
    ASSERT_LT(box.transform().position().y, -2.0f);
    ExpectEnterStaysExit(journal, "ledge", true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Exit:ledge"), 1);
}

TEST_F(ContactTest, TriggerReportsEachEntryOnceAndAgainOnlyAfterLeaving) {
    engine::Object& hole = Make("hole", {5, 0, 0});
    auto* volume = hole.AddComponent<engine::BoxCollider>();
    volume->SetSize({2, 2, 2});
    volume->SetIsTrigger(true);
    std::vector<std::string> holeCalls;
    hole.AddComponent<ContactJournal>(holeCalls);
    engine::Object& ball = Make("ball", {0, 0, 0});
    ball.AddComponent<engine::SphereCollider>()->SetRadius(0.25f);
    auto& rb = Body(ball, 1.0f, false);
    ball.AddComponent<ContactJournal>(journal);

    // The volume spans x from 4 to 6, so a ball of radius 0.25 overlaps it while its centre is
    // between 3.75 and 6.25. Moving 0.1 per step, it is in at x = 4, out at 8 and in again when it
    // comes back to 4.
    rb.SetVelocity({5, 0, 0});
    Steps(40);  // to x = 4: inside for many steps
    EXPECT_EQ(journal, std::vector<std::string>{"TriggerEnter:hole"});
    Steps(40);  // to x = 8: out
    rb.SetVelocity({-5, 0, 0});
    Steps(40);  // back inside
    EXPECT_EQ(journal,
              (std::vector<std::string>{"TriggerEnter:hole", "TriggerExit:hole", "TriggerEnter:hole"}));
    EXPECT_EQ(holeCalls,
              (std::vector<std::string>{"TriggerEnter:ball", "TriggerExit:ball", "TriggerEnter:ball"}));
    // The ball passed through: a trigger does not collide.
    EXPECT_NEAR(ball.transform().position().x, 4.0f, 1e-3f);

    // Switched off and on while inside: a fresh entry.
    volume->SetEnabled(false);
    // The ball still moves at -5, so this step takes it from x = 4 to 3.9, which is within reach
    // of the volume. Its velocity is cleared before the next steps so that it does not slip out at
    // 3.75.
    Steps(1);
    volume->SetEnabled(true);
    rb.SetVelocity(Vec3(0.0f));
    Steps(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "TriggerEnter:hole"), 3);
}

TEST_F(ContactTest, KinematicChildTriggerMovedByItsTransformTellsBothSides) {
    engine::Object& kicker = Make("kicker", {0, 1, 0});
    kicker.AddComponent<engine::CapsuleCollider>();
    Body(kicker, 1.0f, false).SetIsKinematic(true);
    std::vector<std::string> kickerCalls;
    kicker.AddComponent<ContactJournal>(kickerCalls);
    // The leg gets no Rigidbody of its own, so its collider belongs to the kicker's body, as the
    // last line of the test confirms.
    engine::Object& leg = Make("leg", {0, 0, 0}, &kicker);
    auto* legBox = leg.AddComponent<engine::BoxCollider>();
    legBox->SetSize({0.3f, 0.3f, 0.8f});
    legBox->SetIsTrigger(true);
    std::vector<std::string> legCalls;
    leg.AddComponent<ContactJournal>(legCalls);

    engine::Object& victim = Make("victim", {0, 1, 3});
    victim.AddComponent<engine::CapsuleCollider>();
    Body(victim, 1.0f, false);
    victim.AddComponent<ContactJournal>(journal);

    Steps(3);
    EXPECT_TRUE(legCalls.empty()) << "the leg overlaps its own body without a call";
    // The leg moves 0.15 per step and ends at 0.15 * 20 = 3, where the victim stands. It is still
    // overlapping then, so no exit is expected.
    for (int i = 1; i <= 20; ++i) {
        leg.transform().SetLocalPosition({0, 0, 0.15f * static_cast<float>(i)});  // as an animated bone would
        Steps(1);
    }
    EXPECT_EQ(legCalls, std::vector<std::string>{"TriggerEnter:victim"});
    // The call goes to the trigger's own object and also to the object holding the body. The
    // victim is told the name of the leg, whose collider it met, and not that of the kicker.
    EXPECT_EQ(kickerCalls, std::vector<std::string>{"TriggerEnter:victim"});
    EXPECT_EQ(journal, std::vector<std::string>{"TriggerEnter:leg"});
    EXPECT_EQ(legBox->attachedRigidbody(), kicker.GetComponent<engine::Rigidbody>());
}

}  // namespace

// Two triggers that meet: a pair that only brings trigger calls is kept while anyone on either side
// handles them, wherever that listener sits.
TEST_F(ContactTest, TriggerMeetingTriggerReachesItsListenersWhereverTheySit) {
    enum class Where { BodyObject, OwnTriggerObject, OtherTrigger };
    struct Case {
        const char* what;
        Where where;
        const char* heard;
    };
    const std::vector<Case> cases{
        {"on the moving body's object", Where::BodyObject, "TriggerEnter:zone"},
        {"on the moving trigger's own object", Where::OwnTriggerObject, "TriggerEnter:zone"},
        {"on the standing trigger", Where::OtherTrigger, "TriggerEnter:sensor"},
    };
    for (const Case& c : cases) {
        // A new world for each case means there is just one listener in it, so the pair has to be
        // kept for the sake of that listener alone.
        engine::World local{7};
        local.AddSystem<engine::PhysicsSystem>();
        auto make = [&](const std::string& name, const Vec3& at,
                        engine::Object* parent = nullptr) -> engine::Object& {
            engine::Object& o = local.scenes().active().CreateObject(name, parent);
            o.transform().SetLocalPosition(at);
            return o;
        };
        auto trigger = [](engine::Object& o) {
            auto* box = o.AddComponent<engine::BoxCollider>();
            box->SetSize({1, 1, 1});
            box->SetIsTrigger(true);
        };
        engine::Object& zone = make("zone", {4, 0, 0});
        trigger(zone);
        engine::Object& runner = make("runner", {0, 0, 0});
        runner.AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        auto* rb = runner.AddComponent<engine::Rigidbody>();
        // Without gravity the runner stays at the height of the zone and travels straight into it.
        rb->SetUseGravity(false);
        // As a child of the runner the sensor moves along with its body. Both it and the zone are
        // triggers, and the runner's sphere is solid.
        engine::Object& sensor = make("sensor", {0, 0, 0}, &runner);
        trigger(sensor);
        std::vector<std::string> heard;
        engine::Object& listener =
            c.where == Where::BodyObject ? runner : (c.where == Where::OwnTriggerObject ? sensor : zone);
        listener.AddComponent<ContactJournal>(heard);

        // The zone spans x from 3.5 to 4.5 and the sensor reaches 0.5 ahead of the runner, so the
        // two triggers first meet when the runner gets to x = 3.
        rb->SetVelocity({5, 0, 0});
        for (int i = 0; i < 50; ++i)
            local.Tick(kStep);
        // Searches for the entry and does not compare the whole list, because the runner's sphere
        // enters the zone too and can bring calls of its own.
        EXPECT_NE(std::find(heard.begin(), heard.end(), c.heard), heard.end()) << c.what;
    }
}
