/*
 * Checks the easing curves as plain functions, then drives a TweenSystem inside a World and
 * compares the tweened values, the callbacks and the state of the handles. Most tests call
 * tweens.Advance directly, so a frame can have whatever length the case needs; those that depend
 * on the time scale or on object destruction go through world.Tick instead. Plain values are
 * tweened through a getter and a setter on a local variable, transforms through the object that
 * owns them. Exact comparisons are used where a tween must land on its end value, tolerances where
 * it is still under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

// The loop builds each curve from its number, so it relies on the Ease values running without gaps
// from 0 to InOutBounce. A curve placed after InOutBounce would not be covered until the bound is
// moved.
TEST(Easing, EveryCurveRunsFromZeroToOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        // Both ends must be exact, because a finished tween is expected to hit its target without
        // rounding. Times outside 0..1 are clamped: -2 gives the start and 3 gives the end.
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(ease, -2.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(ease, 3.0f), 1.0f);
        float previous = 0.0f;
        for (int k = 1; k < 100; ++k) {
            const float v = Easing::Evaluate(ease, static_cast<float>(k) / 100.0f);
            EXPECT_TRUE(std::isfinite(v));
            // The bounds are wider than 0..1 to leave room for curves that swing past either end.
            EXPECT_GT(v, -0.5f);
            EXPECT_LT(v, 1.5f);
            // No curve jumps: a hundredth of the time moves at most a fifth of the way.
            EXPECT_LT(std::abs(v - previous), 0.2f);
            previous = v;
        }
    }
    // Expected values at half time, which tell the families apart: quadratic in gives 0.5² = 0.25
    // and out gives 1 - 0.25 = 0.75, cubic in gives 0.5³ = 0.125 and out gives 0.875.
    struct Mid {
        Ease ease;
        float half;
    };
    for (const Mid m :
         {Mid{Ease::Linear, 0.5f}, Mid{Ease::InQuad, 0.25f}, Mid{Ease::OutQuad, 0.75f},
          Mid{Ease::InOutQuad, 0.5f}, Mid{Ease::InCubic, 0.125f}, Mid{Ease::OutCubic, 0.875f}}) {
        EXPECT_NEAR(Easing::Evaluate(m.ease, 0.5f), m.half, 1e-5f);
    }
    EXPECT_EQ(Easing::kDefault, Ease::OutQuad);
}

class TweenTest : public testing::Test {
protected:
    // The reference is taken from world in the initialiser list, so world has to stay declared
    // before tweens: members are initialised in the order of their declaration.
    TweenTest() : tweens(world.AddSystem<TweenSystem>()) {}
    Object& Make(const std::string& name) { return world.scenes().active().CreateObject(name); }

    World world;
    TweenSystem& tweens;
};

TEST_F(TweenTest, TweensAValueFromWhereItIsWhenTheDelayEnds) {
    float value = 0.0f;
    Tween t = tweens
                  .To<float>(
                      nullptr, [&] { return value; }, [&](const float& v) { value = v; }, 10.0f, 1.0f)
                  .SetEase(Ease::Linear)
                  .SetDelay(0.5f);
    value = 4.0f;  // moves before the tween starts: the tween starts from here
    tweens.Advance(0.25f, 0.25f);
    EXPECT_EQ(value, 4.0f);
    // Of this half second, 0.25 s uses up the delay and 0.25 s runs the tween: 4 + 0.25 × (10 - 4)
    // = 5.5. Had the start been read at creation, the result would be 2.5.
    tweens.Advance(0.5f, 0.5f);  // 0.25 s in
    EXPECT_NEAR(value, 5.5f, 1e-4f);
    // The frame overshoots the end by 0.25 s; the value must stop at exactly 10, and the finished
    // tween must leave the system.
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.active());
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    Object& o = Make("o");
    Tween scaled = tweens.MoveLocal(o.transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Object& p = Make("p");
    tweens.MoveLocal(p.transform(), {1, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // With a scale of zero the tick brings no scaled time, so o stays put while p covers a quarter
    // of its one-second move.
    world.time().timeScale = 0.0f;
    world.Tick(0.25f);
    EXPECT_EQ(o.transform().localPosition().x, 0.0f);
    EXPECT_NEAR(p.transform().localPosition().x, 0.25f, 1e-4f);
    EXPECT_TRUE(scaled.active());
}

TEST_F(TweenTest, LoopsRestartOrComeBack) {
    float a = 0.0f;
    float b = 0.0f;
    tweens
        .To<float>(
            nullptr, [&] { return a; }, [&](const float& v) { a = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(3);
    Tween yoyo = tweens
                     .To<float>(
                         nullptr, [&] { return b; }, [&](const float& v) { b = v; }, 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Yoyo);
    // Both tweens are 0.25 s into their second pass. The restarting one has begun again from 0 and
    // stands at 0.25; the yoyo one is on its way back, at 1 - 0.25 = 0.75.
    tweens.Advance(1.25f, 1.25f);
    EXPECT_NEAR(a, 0.25f, 1e-4f);
    EXPECT_NEAR(b, 0.75f, 1e-4f);
    // At 11.25 s the three passes of the first tween are long over and it rests on its end value,
    // while a loop count of -1 keeps the second running without end.
    tweens.Advance(10.0f, 10.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(yoyo.active());
}

TEST_F(TweenTest, SequenceRunsStepsAndCallbacksInOrder) {
    Object& o = Make("hero");
    std::vector<std::string> log;
    // The growth pattern: a pause, up past the target, back to it, then a completion.
    Sequence s = tweens.CreateSequence();
    s.AppendInterval(0.5f)
        .Append(tweens.Scale(o.transform(), 1.3f, 0.15f).OnComplete([&] { log.push_back("up"); }))
        .AppendCallback([&] { log.push_back("between"); })
        .Append(tweens.Scale(o.transform(), 1.1f, 0.075f).OnComplete([&] { log.push_back("down"); }))
        .Join(tweens.DelayedCall(0.0f, [&] { log.push_back("joined"); }))
        .OnComplete([&] { log.push_back("done"); });
    // 0.5 + 0.15 + 0.075 = 0.725. The callback takes no time, and the joined call starts together
    // with the second scale step, so neither adds to the length.
    EXPECT_NEAR(s.duration(), 0.725f, 1e-5f);
    EXPECT_EQ(tweens.activeCount(), 1);  // the parts belong to the sequence

    tweens.Advance(0.4f, 0.4f);
    EXPECT_EQ(o.transform().localScale(), Vec3(1.0f));
    tweens.Advance(0.2f, 0.2f);  // 0.1 s into the first step
    EXPECT_GT(o.transform().localScale().x, 1.0f);
    EXPECT_LT(o.transform().localScale().x, 1.3f);
    EXPECT_TRUE(log.empty());
    // Twenty short frames carry the sequence from 0.6 s to about 0.8 s, so the step ends at 0.65 s
    // and 0.725 s fall into different frames.
    for (int i = 0; i < 20; ++i)
        tweens.Advance(0.01f, 0.01f);
    // "joined" comes before "down" although it was added later: both parts start at 0.65 s, but
    // the joined one has no length and completes at once.
    EXPECT_EQ(log, (std::vector<std::string>{"up", "between", "joined", "down", "done"}));
    EXPECT_EQ(o.transform().localScale(), Vec3(1.1f));
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, OneLongFrameFinishesEveryStepFromWhereTheLastEnded) {
    Object& o = Make("o");
    int steps = 0;
    Sequence s = tweens.CreateSequence();
    // The scale step is inserted at 0.05 s and ends at 0.15 s, so it overlaps both moves. A single
    // 5 s frame has to finish all three, and the moves in order: were the first applied last, the
    // object would end at (1, 0, 0).
    s.Append(tweens.MoveLocal(o.transform(), {1, 0, 0}, 0.1f).OnComplete([&] { ++steps; }))
        .Append(tweens.MoveLocal(o.transform(), {1, 2, 0}, 0.1f).OnComplete([&] { ++steps; }))
        .Insert(0.05f, tweens.Scale(o.transform(), 3.0f, 0.1f).OnComplete([&] { ++steps; }));
    tweens.Advance(5.0f, 5.0f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(o.transform().localPosition(), Vec3(1, 2, 0));
    EXPECT_EQ(o.transform().localScale(), Vec3(3.0f));
    EXPECT_FALSE(s.active());
}

TEST_F(TweenTest, KillStopsWithoutCompletingUnlessAsked) {
    Object& o = Make("o");
    int completions = 0;
    Tween a = tweens.MoveLocal(o.transform(), {2, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    tweens.Advance(0.5f, 0.5f);
    const float x = o.transform().localPosition().x;
    a.Kill();
    tweens.Advance(1.0f, 1.0f);
    // Killing leaves the object where it stood, neither at the start nor at the target, hence the
    // exact comparison with the position saved before.
    EXPECT_EQ(o.transform().localPosition().x, x);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a.active());
    a.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);

    Sequence s = tweens.CreateSequence();
    s.Append(tweens.MoveLocal(o.transform(), {5, 0, 0}, 1.0f)).AppendCallback([&] { ++completions; });
    // Kill(true) takes the sequence to its end without any time having passed: the move lands on
    // its target and the appended callback runs.
    s.Kill(true);
    EXPECT_EQ(o.transform().localPosition().x, 5.0f);
    EXPECT_EQ(completions, 1);

    // Kill by target: only that object's tweens, sequences holding one of its tweens included.
    Object& other = Make("other");
    Sequence held = tweens.CreateSequence();
    held.Append(tweens.Scale(o.transform(), 2.0f, 1.0f));
    Tween kept = tweens.Scale(other.transform(), 2.0f, 1.0f);
    // The count is 1 because the earlier move and sequence on o are already dead, which leaves the
    // held sequence as the one match.
    EXPECT_EQ(tweens.Kill(&o), 1);
    EXPECT_FALSE(held.active());
    EXPECT_TRUE(kept.active());
}

TEST_F(TweenTest, ATweenDiesWithItsTarget) {
    Object& o = Make("o");
    Object& keeper = Make("keeper");
    int completions = 0;
    Tween t = tweens.MoveLocal(o.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Sequence s = tweens.CreateSequence();
    // The first step scales an object that stays alive; the loss of the second step's target alone
    // must end the whole sequence.
    s.Append(tweens.Scale(keeper.transform(), 2.0f, 0.5f)).Append(tweens.Scale(o.transform(), 2.0f, 0.5f));
    s.OnComplete([&] { ++completions; });
    world.Tick(0.1f);
    o.Destroy();
    EXPECT_TRUE(t.active());  // destruction happens at the end of the frame
    world.Tick(0.1f);
    EXPECT_FALSE(t.active());
    EXPECT_FALSE(s.active());
    // Two more seconds outlast both the tween and the sequence, so a completion that was merely
    // late would show up here.
    for (int i = 0; i < 20; ++i)
        world.Tick(0.1f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(t.node(), nullptr);  // released, not only flagged
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    float v = 0.0f;
    Tween second;
    Tween first = tweens.To<float>(
        nullptr, [&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.1f);
    // The callback runs from within Advance, so the system has to bear both a new tween and a
    // KillAll while it is working through its tweens. second is captured by reference and declared
    // first, so its handle can be examined afterwards.
    first.OnComplete([&] {
        second = tweens.To<float>(
            nullptr, [&] { return v; }, [&](const float& x) { v = x; }, 3.0f, 0.1f);
        tweens.KillAll();
    });
    tweens.Advance(0.2f, 0.2f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_FALSE(second.active());  // made before KillAll, so killed with the rest
    // Were the second tween still alive, this frame would carry v on to 3.
    tweens.Advance(0.2f, 0.2f);
    EXPECT_EQ(v, 1.0f);

    // Colours and rotations tween too.
    Color c{1, 1, 1, 1};
    tweens.To<Color>(
        nullptr, [&] { return c; }, [&](const Color& x) { c = x; }, Color{1, 0, 0, 0}, 0.5f);
    Object& o = Make("o");
    tweens.Rotate(o.transform(), math::Euler({0, 90, 0}), 0.5f);
    tweens.Advance(1.0f, 1.0f);
    EXPECT_EQ(c, (Color{1, 0, 0, 0}));
    // A quarter turn about the y axis brings the forward direction onto the right one; the
    // comparison allows for rounding in the rotation.
    EXPECT_TRUE(math::ApproximatelyEqual(o.transform().forward(), math::kRight));
}

TEST_F(TweenTest, PunchEndsWhereItBegan) {
    Object& o = Make("o");
    o.transform().SetLocalScale(Vec3(2.0f));
    Tween p = tweens.PunchScale(o.transform(), Vec3(0.5f), 1.0f, 4);
    // An eighth of a second in, the scale must have gained more than 0.2 of the 0.5 punch on top
    // of its own 2. After the full second it must be back at 2, not at 2.5.
    tweens.Advance(0.125f, 0.125f);
    EXPECT_GT(o.transform().localScale().x, 2.2f);
    tweens.Advance(1.0f, 1.0f);
    EXPECT_TRUE(math::ApproximatelyEqual(o.transform().localScale(), Vec3(2.0f)));
}

}  // namespace
}  // namespace engine
