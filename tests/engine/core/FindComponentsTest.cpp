/*
 * Checks which components World::FindComponents returns, and in what order, as objects are added,
 * switched off, destroyed and carried across scene loads. The tests build objects with Make, label
 * their components and compare the labels that Names collects. They ask both before and after a
 * change, so an answer given earlier must not go stale. Removal has two stages: a destroyed object
 * drops out of the results at once, but it is freed only when the frame ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using engine::Component;
using engine::Object;
using engine::World;

namespace {

/// A component that names itself; `Marked` derives from it, so a look-up of `Named` finds both.
class Named : public Component {
public:
    explicit Named(std::string label = "") : name(std::move(label)) {}
    std::string name;
};
class Marked final : public Named {
public:
    using Named::Named;
};
class Other final : public Component {};

/// Runs `action` in its Update: a change made in the middle of a frame.
class Hook final : public Component {
public:
    std::function<void()> action;

protected:
    void Update() override {
        // Calling an empty std::function throws, so a Hook without an action does nothing.
        if (action)
            action();
    }
};

// Copies the labels, so a result can still be compared after its components are freed. T needs a
// name member, which is why Other is checked by count instead.
template <class T>
std::vector<std::string> Names(const World& world, bool includeInactive = false) {
    std::vector<std::string> out;
    for (const T* c : world.FindComponents<T>(includeInactive))
        out.push_back(c->name);
    return out;
}

using Names_t = std::vector<std::string>;

class FindComponentsTest : public ::testing::Test {
protected:
    Object& Make(const std::string& name, Object* parent = nullptr) {
        return world.scenes().active().CreateObject(name, parent);
    }
    World world{1};
};

TEST_F(FindComponentsTest, AddedComponentsAreFoundInLoadOrderWhateverWasAskedBefore) {
    Object& a = Make("a");
    a.AddComponent<Named>("a1");
    EXPECT_EQ(Names<Named>(world), Names_t{"a1"});  // the list exists from here on
    Object& b = Make("b");
    b.AddComponent<Marked>("b1");
    b.AddComponent<Other>();
    // Added later to the older object: found in that object's place, after its own first component.
    a.AddComponent<Marked>("a2");
    EXPECT_EQ(Names<Named>(world), (Names_t{"a1", "a2", "b1"}));
    EXPECT_EQ(Names<Marked>(world), (Names_t{"a2", "b1"}));
    EXPECT_EQ(world.FindComponents<Other>().size(), 1u);
    // The single look-up follows the same order: a2 comes ahead of b1 though it was added after
    // it.
    EXPECT_EQ(world.FindComponent<Marked>()->name, "a2");
    // A look-up by the base class takes in all four: a1, a2, b1 and the Other.
    EXPECT_EQ(world.FindComponents<Component>().size(), 4u);
}

TEST_F(FindComponentsTest, RemovedComponentsAndObjectsLeaveTheListsAtTheEndOfTheFrame) {
    Object& a = Make("a");
    Named* a1 = a.AddComponent<Named>("a1");
    a.AddComponent<Named>("a2");
    Object& b = Make("b");
    b.AddComponent<Named>("b1");
    Make("c").AddComponent<Named>("c1");
    ASSERT_EQ(Names<Named>(world).size(), 4u);

    // Only a request: a1 stays readable for the check below and goes in the Tick.
    a.DestroyComponent(*a1);
    b.Destroy();
    // A destroyed object is no longer found; a destroyed component stays until the frame ends.
    EXPECT_EQ(Names<Named>(world), (Names_t{"a1", "a2", "c1"}));
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(Names<Named>(world), (Names_t{"a2", "c1"}));
    Make("d").AddComponent<Named>("d1");
    EXPECT_EQ(Names<Named>(world), (Names_t{"a2", "c1", "d1"}));
}

TEST_F(FindComponentsTest, InactiveObjectsAndDisabledComponentsAreFoundOnlyWhenAskedFor) {
    Object& root = Make("root");
    root.AddComponent<Named>("root");
    Object& child = Make("child", &root);
    child.AddComponent<Named>("child");
    Object& off = Make("off");
    off.AddComponent<Named>("disabled")->SetEnabled(false);

    struct Case {
        const char* what;
        std::function<void()> change;
        Names_t active;
        Names_t all;
    };
    // The cases build on each other: each change starts from the state the previous one left, so
    // their order matters. The full list stays the same throughout, while the active one shrinks
    // and grows.
    const std::vector<Case> cases{
        {"all on", [] {}, {"root", "child"}, {"root", "child", "disabled"}},
        {"parent off", [&] { root.SetActive(false); }, {}, {"root", "child", "disabled"}},
        {"parent on, child off",
         [&] {
             root.SetActive(true);
             child.SetActive(false);
         },
         {"root"},
         {"root", "child", "disabled"}},
        {"re-enabled",
         [&] {
             child.SetActive(true);
             // GetComponent returns the component even while it is disabled.
             off.GetComponent<Named>()->SetEnabled(true);
         },
         {"root", "child", "disabled"},
         {"root", "child", "disabled"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(Names<Named>(world), c.active) << c.what;
        EXPECT_EQ(Names<Named>(world, true), c.all) << c.what;
    }
}

TEST_F(FindComponentsTest, ChangesDuringAFrameShowAtOnceAndFreedOnesNeverDangle) {
    Object& victim = Make("victim");
    victim.AddComponent<Named>("victim");
    Object& hook = Make("hook");
    std::vector<Names_t> seen;
    hook.AddComponent<Hook>()->action = [&] {
        // Acts on one update only. A second run would call Destroy on a victim that has been
        // freed, and would record two more lists.
        if (!seen.empty())
            return;
        seen.push_back(Names<Named>(world));
        victim.Destroy();
        Make("spawned").AddComponent<Named>("spawned");
        seen.push_back(Names<Named>(world));
    };
    world.Tick(1.0f / 60.0f);  // starts
    world.Tick(1.0f / 60.0f);  // the hook's first update
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Names_t{"victim"});
    EXPECT_EQ(seen[1], Names_t{"spawned"});
    // The victim is freed now; asking again walks no freed memory (the sanitizer build checks).
    EXPECT_EQ(Names<Named>(world), Names_t{"spawned"});
    EXPECT_EQ(Names<Named>(world, true), Names_t{"spawned"});
}

TEST_F(FindComponentsTest, KeptObjectsComeAfterTheActiveSceneAndSurviveLoads) {
    // Builds scenes without files: each gets one object, named and labelled after the scene, and
    // true reports success.
    world.scenes().SetLoader([](engine::Scene& scene, std::string_view name, std::string&) {
        scene.CreateObject(std::string(name)).AddComponent<Named>(std::string(name));
        return true;
    });
    ASSERT_TRUE(world.scenes().LoadSceneNow("first"));
    Object& keeper = Make("keeper");
    keeper.AddComponent<Named>("keeper");
    Make("keeper child", &keeper).AddComponent<Marked>("keeper child");
    EXPECT_EQ(Names<Named>(world), (Names_t{"first", "keeper", "keeper child"}));
    world.scenes().KeepOnLoad(keeper);
    // Created after keeper but listed ahead of it, since kept objects follow the active scene.
    Make("late").AddComponent<Named>("late");
    EXPECT_EQ(Names<Named>(world), (Names_t{"first", "late", "keeper", "keeper child"}));

    ASSERT_TRUE(world.scenes().LoadSceneNow("second"));
    EXPECT_EQ(Names<Named>(world), (Names_t{"second", "keeper", "keeper child"}));
    std::vector<Named*> inActive;
    // Asking one scene leaves out the kept objects, which are no longer found in the active scene.
    world.scenes().active().FindComponents(inActive);
    ASSERT_EQ(inActive.size(), 1u);
    EXPECT_EQ(inActive[0]->name, "second");
}

}  // namespace
