/*
 * Feeds scripted mouse and touch input to a touch handler, one frame at a time, and checks its
 * drag flag, release flag and position after each tick. Sequences holds the input together with
 * the expected state, and PointerWorld supplies a fresh world for each sequence. A second test
 * puts an EventSystem in the scene to show that its drag threshold is the one applied.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/TouchHandler.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

using engine::ScriptedInput;
using engine::Vec2;
using engine::Vec3;

namespace {

// One step of a sequence: write queues the input, and the other fields are what the handler must
// report after the tick that plays it.
struct Frame {
    std::function<void(ScriptedInput&)> write;
    bool drag;
    bool up;
    Vec2 position;
};

struct Sequence {
    std::string name;
    std::vector<Frame> frames;
};

// A frame without new input. It shows that a held drag goes on, and that the release flag lasts a
// single frame.
void Nothing(ScriptedInput&) {}

const Vec2 kA{100.0f, 200.0f};
const Vec2 kNear{109.0f, 200.0f};  // 9 pixels: below the default threshold of 10
const Vec2 kEdge{100.0f, 210.0f};  // exactly the threshold away
const Vec2 kFar{160.0f, 200.0f};

// In these tables the position follows the pointer only while a drag is active. A tap that slips 9
// pixels to kNear still reports kA, even on release, and after a drag the last position stays.
std::vector<Sequence> Sequences() {
    return {
        {"MouseTapNeverDrags",
         {{[](ScriptedInput& s) { s.MouseDown(kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.MouseMove(kNear); }, false, false, kA},
          {[](ScriptedInput& s) { s.MouseUp(kNear); }, false, true, kA},
          {Nothing, false, false, kA}}},
        {"MouseDragFromTheThresholdOnAndReleaseKicks",
         {{[](ScriptedInput& s) { s.MouseDown(kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.MouseMove(kEdge); }, true, false, kEdge},
          {[](ScriptedInput& s) { s.MouseMove(kFar); }, true, false, kFar},
          {Nothing, true, false, kFar},
          {[](ScriptedInput& s) { s.MouseUp(kFar); }, false, true, kFar},
          {Nothing, false, false, kFar}}},
        {"TouchDragThenLift",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.TouchMove(0, kNear); }, false, false, kA},
          {[](ScriptedInput& s) { s.TouchMove(0, kFar); }, true, false, kFar},
          {Nothing, true, false, kFar},
          {[](ScriptedInput& s) { s.TouchEnd(0, kFar); }, false, true, kFar},
          {Nothing, false, false, kFar}}},
        {"TouchTapReleasesWithoutDrag",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.TouchEnd(0, kA); }, false, true, kA}}},
        {"CancelEndsTheDragWithoutRelease",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.TouchMove(0, kFar); }, true, false, kFar},
          {[](ScriptedInput& s) { s.TouchCancel(0); }, false, false, kFar},
          {Nothing, false, false, kFar}}},
        {"SecondFingerIsIgnored",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, false, false, kA},
          {[](ScriptedInput& s) { s.TouchBegin(1, kFar); }, false, false, kA},
          {[](ScriptedInput& s) {
               // Far beyond the threshold, yet no drag starts and the position stays at kA,
               // because finger 0 is the one being followed.
               s.TouchMove(1, {600.0f, 900.0f});
           },
           false, false, kA},
          {[](ScriptedInput& s) {
               // Lifting the second finger is no release; that comes only when finger 0 lifts in
               // the next frame.
               s.TouchEnd(1, {600.0f, 900.0f});
           },
           false, false, kA},
          {[](ScriptedInput& s) { s.TouchEnd(0, kA); }, false, true, kA}}},
    };
}

/// A world with input and one touch handler.
struct PointerWorld {
    // The world must stay first, since the initialisers of input and handler use it.
    engine::World world{3};
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    control::TouchHandler* handler =
        world.scenes().active().CreateObject("Touch").AddComponent<control::TouchHandler>();

    void Tick() { world.Tick(1.0f / 60.0f); }
};

TEST(TouchHandlerTest, PointerSequences) {
    for (const Sequence& sequence : Sequences()) {
        SCOPED_TRACE(sequence.name);
        PointerWorld w;
        for (std::size_t i = 0; i < sequence.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Frame& frame = sequence.frames[i];
            frame.write(w.input.scripted());
            // NextFrame closes the scripted frame before the tick plays it, so each tick sees the
            // input of exactly one step.
            w.input.scripted().NextFrame();
            w.Tick();
            EXPECT_EQ(w.handler->dragActive(), frame.drag);
            EXPECT_EQ(w.handler->touchUp(), frame.up);
            EXPECT_EQ(w.handler->touchPosition(), Vec3(frame.position, 0.0f));
        }
    }
}

TEST(TouchHandlerTest, ThresholdComesFromTheScenesEventSystem) {
    PointerWorld w;
    auto& world = w.world;
    auto& input = w.input;
    auto* handler = w.handler;
    // The event system is added after the handler was created, and its threshold must still take
    // effect.
    world.scenes().active().CreateObject("EventSystem").AddComponent<engine::EventSystem>()->dragThreshold =
        100;
    // Queues three frames, one for each tick below: press at kA, move 60 pixels away, then move to
    // exactly 100 pixels away. Only the last reaches the threshold, so the drag starts on the
    // third tick.
    input.scripted().MouseDown(kA).NextFrame().MouseMove(kFar).NextFrame().MouseMove({100.0f, 300.0f});
    input.scripted().NextFrame();
    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    EXPECT_FALSE(handler->dragActive()) << "60 pixels is below a threshold of 100";
    world.Tick(1.0f / 60.0f);
    EXPECT_TRUE(handler->dragActive());
}

}  // namespace
