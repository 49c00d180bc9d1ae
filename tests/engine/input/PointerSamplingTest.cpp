/*
 * Checks how scripted mouse, touch and key events turn into the state a game reads each frame.
 * Events are written to the input's script, NextFrame closes a frame, and each Sample call plays
 * one closed frame, after which the queries describe that frame. The table-driven test follows the
 * single pointer through whole gestures; the later ones look at separate touches, keys, loss of
 * focus and the drag helper.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

using engine::InputSystem;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;

namespace {

/// What the pointer should read after one frame: "down", "held", "up", "cancel" (any order), or "none"
/// for no pointer at all; then the position.
struct Frame {
    std::function<void(ScriptedInput&)> write;
    // Compared as a whole string with what FlagsOf builds, so the words must stand in its order:
    // down, held, up, cancel.
    std::string flags;
    Vec2 position{0.0f, 0.0f};
};

struct Sequence {
    // Becomes the end of the test's name, so it must be unique and free of spaces and punctuation.
    std::string name;
    std::vector<Frame> frames;
};

// Joins the words of the set flags with single spaces, as in "down held". A pointer that is
// present with no flag set gives an empty string, which differs from "none".
std::string FlagsOf(const engine::PointerState& p) {
    if (!p.present)
        return "none";
    std::string out;
    auto add = [&out](bool on, const char* word) {
        if (on)
            out += out.empty() ? word : std::string(" ") + word;
    };
    add(p.down, "down");
    add(p.held, "held");
    add(p.up, "up");
    add(p.canceled, "cancel");
    return out;
}

void Nothing(ScriptedInput&) {}

const Vec2 kA{100.0f, 200.0f};
const Vec2 kB{104.0f, 200.0f};  // inside a 10-pixel threshold of kA
const Vec2 kC{160.0f, 200.0f};  // well past it

// When press and release fall into one frame, the release waits for the next, so a quick tap still
// shows "down held" and then "up", at the release position. A canceled touch ends with "cancel"
// and no "up". With two fingers the pointer stays with the first; after that one lifts, the second
// takes over as "held" without a "down", at the place it has moved to meanwhile.
std::vector<Sequence> Sequences() {
    return {
        {"MouseClick",
         {{[](ScriptedInput& s) { s.MouseDown(kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.MouseUp(kA); }, "up", kA},
          {Nothing, "", kA}}},
        {"MouseDragPastThreshold",
         {{[](ScriptedInput& s) { s.MouseDown(kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.MouseMove(kB); }, "held", kB},
          {[](ScriptedInput& s) { s.MouseMove(kC); }, "held", kC},
          {Nothing, "held", kC},
          {[](ScriptedInput& s) { s.MouseUp(kC); }, "up", kC}}},
        {"MousePressAndReleaseBetweenTwoFramesKeepsBoth",
         {{[](ScriptedInput& s) { s.MouseDown(kA).MouseUp(kA); }, "down held", kA},
          {Nothing, "up", kA},
          {Nothing, "", kA}}},
        {"TouchTap",
         {{[](ScriptedInput& s) { s.MousePresent(false).TouchBegin(0, kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.TouchEnd(0, kA); }, "up", kA},
          {Nothing, "none"}}},
        {"TouchDragPastThreshold",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.TouchMove(0, kB); }, "held", kB},
          {Nothing, "held", kB},
          {[](ScriptedInput& s) { s.TouchMove(0, kC); }, "held", kC},
          {[](ScriptedInput& s) { s.TouchEnd(0, kC); }, "up", kC},
          {Nothing, "none"}}},
        {"TouchCancelEndsWithoutRelease",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.TouchMove(0, kC); }, "held", kC},
          {[](ScriptedInput& s) { s.TouchCancel(0); }, "cancel", kC},
          {Nothing, "none"}}},
        {"TouchTapBetweenTwoFramesKeepsBoth",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA).TouchEnd(0, kB); }, "down held", kA},
          {Nothing, "up", kB},
          {Nothing, "none"}}},
        {"SecondTouchIsIgnoredUntilTheFirstLifts",
         {{[](ScriptedInput& s) { s.TouchBegin(0, kA); }, "down held", kA},
          {[](ScriptedInput& s) { s.TouchBegin(1, kC); }, "held", kA},
          {[](ScriptedInput& s) { s.TouchEnd(0, kA).TouchMove(1, kB); }, "up", kA},
          {Nothing, "held", kB},
          {[](ScriptedInput& s) { s.TouchEnd(1, kB); }, "up", kB}}},
    };
}

class PointerSampling : public ::testing::TestWithParam<Sequence> {};

TEST_P(PointerSampling, ReadsEachFrameAsScripted) {
    InputSystem input;
    const Sequence& seq = GetParam();
    for (std::size_t i = 0; i < seq.frames.size(); ++i) {
        const Frame& f = seq.frames[i];
        f.write(input.scripted());
        // Closes the frame just written; Sample then plays exactly this one, as the script held no
        // other.
        input.scripted().NextFrame();
        input.Sample();
        const engine::PointerState p = input.pointer();
        EXPECT_EQ(FlagsOf(p), f.flags) << "frame " << i;
        if (p.present) {
            EXPECT_EQ(p.position, f.position) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, PointerSampling, ::testing::ValuesIn(Sequences()),
                         [](const auto& param) { return param.param.name; });

TEST(TouchPhases, TwoFingersKeepTheirOwnPhasesAndOrder) {
    InputSystem input;
    auto& s = input.scripted();
    // Four frames are queued up front and played by the four Sample calls below; the last is empty
    // and shows what remains after finger 3 has lifted.
    s.TouchBegin(3, kA)
        .NextFrame()
        .TouchBegin(7, kB)
        .TouchMove(3, kC)
        .NextFrame()
        .TouchEnd(3, kC)
        .NextFrame();
    s.NextFrame();

    input.Sample();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    input.Sample();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, kC - kA);
    EXPECT_EQ(input.GetTouch(1).fingerId, 7);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);

    input.Sample();
    ASSERT_EQ(input.touchCount(), 2);
    // An ended touch is still listed in the frame in which it lifts. It is gone in the next, where
    // finger 7 moves up to index 0, so an index does not identify a finger across frames.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);

    input.Sample();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_TRUE(input.pointer().held);
}

TEST(TouchPhases, LosingTheFocusCancelsTouchesAndReleasesButtons) {
    InputSystem input;
    // The touch and the key begin in one frame and the focus goes in the next, so the state under
    // test appears after the second Sample.
    input.scripted().TouchBegin(0, kA).KeyDown("space").NextFrame().FocusLost().NextFrame();
    input.Sample();
    input.Sample();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(input.GetKeyUp("space"));
}

TEST(Keys, DownHeldUpByNameAnyCase) {
    InputSystem input;
    // Three frames: press with typed text, nothing, release. The empty one shows that the down
    // flag and the text last one frame while the key stays held.
    input.scripted().KeyDown("A").Type("a").NextFrame().NextFrame().KeyUp("a").NextFrame();
    input.Sample();
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("A"));
    EXPECT_EQ(input.inputString(), "a");
    input.Sample();
    EXPECT_FALSE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKey("a"));
    EXPECT_EQ(input.inputString(), "");
    input.Sample();
    EXPECT_TRUE(input.GetKeyUp("a"));
    EXPECT_FALSE(input.GetKey("a"));
    EXPECT_FALSE(input.GetKeyDown("d"));
}

TEST(ScriptedGestures, DragPlaysOneFramePerStep) {
    InputSystem input;
    input.scripted().Drag({0.0f, 0.0f}, {30.0f, 0.0f}, 3);
    // Three steps take five frames: the press at 0, moves to 10, 20 and 30, and a release at 30.
    EXPECT_EQ(input.scripted().pendingFrames(), 5u);
    std::vector<float> xs;
    while (!input.scripted().empty()) {
        input.Sample();
        xs.push_back(input.mousePosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{0.0f, 10.0f, 20.0f, 30.0f, 30.0f}));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButtonUp(5));
}

}  // namespace
