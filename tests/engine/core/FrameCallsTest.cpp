#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

using engine::Component;
using engine::World;

namespace {

/// Every frame call a component gets, as "<name>.<call>".
using Journal = std::vector<std::string>;

class Noter : public Component {
public:
    Noter(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

protected:
    void Note(const char* call) { journal_->push_back(name_ + "." + call); }

private:
    Journal* journal_;
    std::string name_;
};

// The world calls only the frame calls that a component's type overrides; these override them every way a
// game class might: public, protected, private, in an intermediate class, next to an overload.
class PublicUpdate : public Noter {
public:
    using Noter::Noter;
    void Update() override { Note("Update"); }
};
class ProtectedLate : public Noter {
public:
    using Noter::Noter;

protected:
    void LateUpdate() override { Note("LateUpdate"); }
};
class PrivateFixed : public Noter {
public:
    using Noter::Noter;

private:
    void FixedUpdate() override { Note("FixedUpdate"); }
};
class InheritsProtectedLate final : public ProtectedLate {
public:
    using ProtectedLate::ProtectedLate;
};
class OverloadedUpdate final : public Noter {
public:
    using Noter::Noter;
    void Update(float) {}

protected:
    void Update() override { Note("Update"); }
};
class NoCalls final : public Noter {
public:
    using Noter::Noter;
};

TEST(FrameCalls, EveryOverriddenCallRunsEachFrameWhateverItsAccess) {
    Journal journal;
    World world(1);
    engine::Object& o = world.scenes().active().CreateObject("o");
    o.AddComponent<PublicUpdate>(journal, "public");
    o.AddComponent<ProtectedLate>(journal, "protected");
    o.AddComponent<PrivateFixed>(journal, "private");
    o.AddComponent<InheritsProtectedLate>(journal, "inherited");
    o.AddComponent<OverloadedUpdate>(journal, "overloaded");
    o.AddComponent<NoCalls>(journal, "none");
    world.Tick(0.02f);  // starts, then one fixed step and one frame
    journal.clear();
    world.Tick(0.02f);
    const Journal expected{"private.FixedUpdate", "public.Update", "overloaded.Update",
                           "protected.LateUpdate", "inherited.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

// A component made by the scene loader's factory is told apart the same way.
class Counter final : public Component {
public:
    static inline int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST(FrameCalls, ComponentsMadeByTheRegistryGetTheirCalls) {
    engine::ComponentRegistry registry;
    registry.Register<Counter>("Counter");
    World world(1);
    world.scenes().active().CreateObject("o").AddComponent(registry.Create("Counter"));
    Counter::updates = 0;
    world.Tick(0.02f);
    world.Tick(0.02f);
    EXPECT_EQ(Counter::updates, 2);
}

}  // namespace
