/*
 * Drives an Animator by hand through small JSON clips and one JSON controller, then reads back its
 * state, the bones it posed and a journal of what fired. The fixture builds a four-object rig
 * whose receiver and recording behaviours write into one journal, so enter, event and exit can be
 * compared as a single ordered list. Time moves when a test calls Update: parameters set in
 * between act at the next call, and Update(0) takes a due transition without spending time. The
 * last two suites cover the frame-driven system and the name hash without the fixture.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimTestRig.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

using testing::Journal;

// Run lists RightStep (0.35) ahead of LeftStep (0.1), so the tests that expect LeftStep first
// depend on events being ordered by time and not by their place in the file. Kick has events at 0
// and at its full length of 0.6, the two ends where an event is easily dropped or doubled.
const std::map<std::string, std::string> kClips = {
    {"Idle",
     R"({"length": 1, "loop": true, "bones": {"Spine": {"rotation": [[0, [0, 0, 0]], [1, [0, 0, 10]]]}}})"},
    {"Run", R"({"length": 0.5, "loop": true,
                "bones": {"Spine": {"rotation": [[0, [20, 0, 0]]]}},
                "events": [{"time": 0.35, "function": "RightStep"}, {"time": 0.1, "function": "LeftStep"}]})"},
    {"Kick", R"({"length": 0.6,
                 "bones": {"RightLeg": {"rotation": [[0, [0, 0, 0]], [0.3, [-90, 0, 0]], [0.6, [0, 0, 0]]],
                                        "position": [[0, [0.2, 0.9, 0]]]}},
                 "events": [{"time": 0, "function": "KickStart"}, {"time": 0.3, "function": "KickHit"},
                            {"time": 0.6, "function": "KickFinished"}]})"},
    {"Limp", R"({"length": 0.4, "bones": {"Spine": {"rotation": [[0, [0, 0, 90]]]}}})"},
};

// Order matters in the transition lists: from Kick, Run is tried before the Idle entry, which has
// no condition and would otherwise win. Fall is left when Jerking is off and Count is not 3, so it
// holds while either cause of entering it lasts. Run to Idle is the one transition with a
// duration, hence the one that crossfades.
const char* const kController = R"({
    "parameters": {"Moving": "bool", "Jerking": "bool", "Kick": "trigger", "Count": "int",
                   "SpeedFactor": {"type": "float", "default": 1}},
    "defaultState": "Idle",
    "states": [
        {"name": "Fall", "clip": "Limp", "behaviours": [{"type": "Recorder", "tag": "fall"}],
         "transitions": [{"to": "Idle", "when": ["!Jerking", "Count != 3"]}]},
        {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "when": ["Moving"]},
                                                         {"to": "Fall", "when": ["Count == 3"]}]},
        {"name": "Run", "clip": "Run", "speedParameter": "SpeedFactor",
         "transitions": [{"to": "Idle", "when": ["!Moving"], "duration": 0.2}]},
        {"name": "Kick", "clip": "Kick",
         "behaviours": [{"type": "Recorder", "tag": "kick", "count": 2, "ratio": 0.5, "flag": true}],
         "transitions": [{"to": "Run", "exitTime": 1, "when": ["Moving"]}, {"to": "Idle", "exitTime": 1}]}
    ],
    "anyState": [{"to": "Kick", "when": ["Kick"]}, {"to": "Fall", "when": ["Jerking"]}]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The controller names a Recorder behaviour, so the world is given one before
        // SetController runs below.
        testing::ProvideRecorder(world, journal);
        Object& model = world.scenes().active().CreateObject("Model");
        Object& hips = world.scenes().active().CreateObject("Hips", &model);
        spine = &world.scenes().active().CreateObject("Spine", &hips);
        leg = &world.scenes().active().CreateObject("RightLeg", &hips);
        // The rest position differs from Kick's key at (0.2, 0.9, 0), which lets a test tell a
        // posed leg from a resting one.
        leg->transform().SetLocalPosition({0.3f, 1.0f, 0.0f});
        receiver = model.AddComponent<testing::EventReceiver>();
        receiver->journal = &journal;
        receiver->names = {"LeftStep", "RightStep", "KickStart", "KickHit", "KickFinished"};
        animator = model.AddComponent<Animator>();
        animator->SetController(testing::ControllerFrom(kClips, kController));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // animator without checking it again.
        ASSERT_NE(animator->controller(), nullptr);
    }

    std::string State() const { return std::string(animator->GetCurrentState().name); }
    /// Advances in equal steps adding up to `seconds`.
    void Play(float seconds, float step) {
        // Rounding keeps a quotient such as 11.9999 from losing a step. The sum can still miss
        // `seconds`: 1.2 at a step of 0.25 gives 4.8, hence 5 steps and 1.25 s.
        const int steps = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < steps; ++i) {
            animator->Update(step);
        }
    }

    Journal journal;
    // Declared after the journal and so destroyed before it: components in the world hold a
    // pointer to the journal.
    World world{1};
    // These four point at things living in the world's active scene; the fixture does not own
    // them.
    Object* spine = nullptr;
    Object* leg = nullptr;
    testing::EventReceiver* receiver = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsSwitchAtOnceOrCrossfade) {
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("Moving", true);
    EXPECT_EQ(State(), "Idle") << "parameters act when the animator advances";
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Run");
    EXPECT_FALSE(animator->IsInTransition());
    // The switch comes before the step is spent, so the whole 0.1 s goes to Run, which is 0.5 s
    // long: 0.2 of a pass.
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.1f / 0.5f, 1e-5f);

    // The same parameter is now set through its hash, which has to reach the value that the name
    // set.
    animator->SetBool(Animator::StringToHash("Moving"), false);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInTransition());
    // During a crossfade the state being left still counts as the current one, and the target is
    // reported as the next.
    EXPECT_EQ(State(), "Run");
    EXPECT_EQ(animator->GetNextState().name, "Idle");
    animator->Update(0.15f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Idle");
    // 0.2 of crossfade, then 0.05 of Idle alone.
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, IntConditionsCompareWithTheirThreshold) {
    // One value on either side of 3, so a condition that compared with >= or <= would be caught as
    // well.
    for (int count : {2, 4}) {
        animator->SetInteger("Count", count);
        animator->Update(0.1f);
        EXPECT_EQ(State(), "Idle") << count;
    }
    animator->SetInteger("Count", 3);
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Fall");
}

TEST_F(AnimatorTest, ATriggerFiresOnceAndIsConsumed) {
    animator->SetTrigger("Kick");
    // A pending trigger reads as true through GetBool and turns false once a transition has used
    // it.
    EXPECT_TRUE(animator->GetBool("Kick"));
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Kick");
    EXPECT_FALSE(animator->GetBool("Kick"));
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.2f / 0.6f, 1e-5f) << "the kick did not restart";

    // A reset trigger does nothing.
    animator->Update(0.5f);
    // 0.1 + 0.1 + 0.5 is past Kick's 0.6 s, so the exit to Idle has been taken. Without that, the
    // check below would not start from Idle.
    ASSERT_EQ(State(), "Idle");
    animator->SetTrigger("Kick");
    animator->ResetTrigger("Kick");
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ExitTimesCutTheFrameWhereTheyFall) {
    animator->SetTrigger("Kick");
    // Enters Kick with its clock at zero, so the steps below add up from the start of the clip.
    animator->Update(0.0f);
    ASSERT_EQ(State(), "Kick");
    animator->Update(0.5f);
    EXPECT_EQ(State(), "Kick");
    animator->Update(0.15f);
    EXPECT_EQ(State(), "Idle");
    // Kick ran to 0.65, which is 0.05 beyond its exit at 0.6. The surplus is handed to Idle, whose
    // length is 1 s, and is not lost.
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.05f, 1e-5f);

    // The first transition whose conditions hold at the exit time wins.
    animator->SetTrigger("Kick");
    animator->SetBool("Moving", true);
    // 0.6 s go to Kick and the remaining 0.1 s to Run. Idle's exit is open at the same moment but
    // stands second in the list.
    animator->Update(0.7f);
    EXPECT_EQ(State(), "Run");
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.1f / 0.5f, 1e-4f);
}

// One way of slicing the same stretch of time; the name becomes the suffix of the generated test's
// name.
struct StepCase {
    const char* name;
    float step;
};

// AnimatorTest already derives from the GoogleTest base, so just the parameter interface is added
// here.
class AnimatorStepTest : public AnimatorTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(AnimatorStepTest, EventsFireOncePerPassInTimeOrderWhateverTheStep) {
    animator->SetBool("Moving", true);
    // Enters Run before time is counted, which makes the event times below run from zero.
    animator->Update(0.0f);
    ASSERT_EQ(State(), "Run");
    // The quarter step really plays 1.25 s, still short of the next RightStep at 1.35, so the same
    // five events are expected for each step. The single 1.2 s step has to fire across two loop
    // ends within one call.
    Play(1.2f, GetParam().step);
    // Two and a bit passes of 0.5 s: left at 0.1, 0.6, 1.1, right at 0.35, 0.85.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"LeftStep", "RightStep", "LeftStep", "RightStep", "LeftStep"}));
}

INSTANTIATE_TEST_SUITE_P(Steps, AnimatorStepTest,
                         ::testing::Values(StepCase{"Frame60", 1.0f / 60.0f}, StepCase{"Tenth", 0.1f},
                                           StepCase{"Quarter", 0.25f}, StepCase{"Whole", 1.2f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTime) {
    animator->SetBool("Moving", true);
    animator->SetFloat("SpeedFactor", 2.0f);
    animator->Update(0.0f);
    // 0.25 s at factor 2 is 0.5 s of clip, exactly one pass, so both steps fire.
    animator->Update(0.25f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"LeftStep", "RightStep"}));
    // The end of the first pass reads as 1 and does not wrap to 0.
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 1.0f, 1e-5f);
    EXPECT_NEAR(animator->GetCurrentState().speed, 2.0f, 1e-6f);
    // The animator's own speed scales time on top of the state's; at zero a full second passes
    // without an event.
    animator->speed = 0.0f;
    animator->Update(1.0f);
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST_F(AnimatorTest, AManualAdvanceFiresEverythingItPasses) {
    animator->Update(0.1f);
    journal.lines.clear();
    animator->SetTrigger("Kick");
    // One call covers the whole of Kick and 0.1 s of Idle. The event at time 0 comes after enter,
    // and the one at the clip's end comes before exit.
    animator->Update(0.7f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter kick Kick", "KickStart", "KickHit",
                                                       "KickFinished", "exit kick Kick"}));
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, BehavioursGetTheirFieldsAndEnterAndExitWhateverEndsTheState) {
    const auto* kick = animator->FindBehaviour<testing::RecordingBehaviour>("Kick");
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->tag, "kick");
    EXPECT_EQ(kick->count, 2);
    EXPECT_FLOAT_EQ(kick->ratio, 0.5f);
    EXPECT_TRUE(kick->flag);

    // Knocked down in the middle of a kick: the any-state transition leaves it, exit before enter.
    animator->SetTrigger("Kick");
    animator->Update(0.2f);
    // Kick stands at 0.2 and the next step would carry it to KickHit at 0.3. The any-state
    // transition is taken first, so the journal holds no KickHit.
    animator->SetBool("Jerking", true);
    animator->Update(0.1f);
    EXPECT_EQ(State(), "Fall");
    // Held in Fall while Jerking stays set: an any-state transition does not restart its own state.
    animator->Update(0.5f);
    // Count is still 0, so clearing Jerking meets both of Fall's exit conditions.
    animator->SetBool("Jerking", false);
    animator->Update(0.1f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter kick Kick", "KickStart", "exit kick Kick",
                                                       "enter fall Fall", "exit fall Fall"}));
    // Play leaves the state it cuts off too.
    animator->SetBool("Jerking", true);
    animator->Update(0.1f);
    journal.lines.clear();
    // Play switches within the call, with no Update needed for exit and enter to be recorded. Its
    // second argument is normalized time, so Kick starts half way through.
    animator->Play("Kick", 0.5f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"exit fall Fall", "enter kick Kick"}));
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, ClipsPoseTheNamedBonesAndCrossfadesBlendThem) {
    animator->SetTrigger("Kick");
    animator->Update(0.0f);
    animator->Update(0.15f);
    // Halfway to -90 about X; the position key holds; bones the clip does not key stay at rest.
    EXPECT_NEAR(math::Angle(leg->transform().localRotation() * math::kUp, math::kUp), 45.0f, 0.01f);
    EXPECT_NEAR(glm::distance(leg->transform().localPosition(), Vec3(0.2f, 0.9f, 0.0f)), 0.0f, 1e-6f);
    EXPECT_NEAR(math::Angle(spine->transform().localRotation() * math::kUp, math::kUp), 0.0f, 0.01f);

    // With Moving unset, the next Update would start to leave Run for Idle.
    animator->SetBool("Moving", true);
    animator->Play("Run");
    animator->Update(0.1f);
    EXPECT_NEAR(math::Angle(spine->transform().localRotation() * math::kUp, math::kUp), 20.0f, 0.01f);
    // The kick is over: its leg is back at rest.
    EXPECT_NEAR(glm::distance(leg->transform().localPosition(), Vec3(0.3f, 1.0f, 0.0f)), 0.0f, 1e-6f);
    animator->SetBool("Moving", false);
    // Starts the crossfade at zero, so the next 0.1 s is exactly half of its 0.2 s.
    animator->Update(0.0f);
    animator->Update(0.1f);
    ASSERT_TRUE(animator->IsInTransition());
    // Halfway from Run's 20 degrees to Idle's ~1 degree about Z at 0.1 s.
    const float tilt = math::Angle(spine->transform().localRotation() * math::kUp, math::kUp);
    // An even blend tilts by about 10 degrees; the bounds allow for different ways of blending
    // while excluding either pose alone.
    EXPECT_GT(tilt, 8.0f);
    EXPECT_LT(tilt, 12.0f);
}

TEST_F(AnimatorTest, ReceiversMayAdvanceAndSwitchTheAnimatorFromInsideAnEvent) {
    // Sits on the animator's own object and exposes KickHit as a method, which is how the event
    // finds it.
    struct Nested : Component {
        Animator* animator = nullptr;
        int calls = 0;
        void Fields(FieldVisitor& visitor) override {
            visitor.Method("KickHit", [this] {
                ++calls;
                animator->SetBool("Moving", true);
                animator->Update(0.02f);  // "advance at once" from inside the event
            });
        }
    };
    Nested* nested = animator->object().AddComponent<Nested>();
    nested->animator = animator;
    animator->SetTrigger("Kick");
    animator->Update(0.0f);
    // The outer step passes KickHit at 0.3 and the receiver adds 0.02 inside it, for 0.42 in
    // total. The single call shows that the inner advance does not fire the same event again.
    animator->Update(0.4f);
    EXPECT_EQ(nested->calls, 1);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 0.42f / 0.6f, 1e-5f);
    // 0.42 + 0.2 passes the exit at 0.6, and Moving, set from inside the event, selects Run.
    animator->Update(0.2f);
    EXPECT_EQ(State(), "Run");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
    std::vector<std::string> lines;
    world.log().SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    animator->SetBool("Movin", true);
    animator->SetBool("Movin", true);
    animator->SetFloat("Moving", 1.0f);  // a bool, not a float
    EXPECT_FALSE(animator->GetBool("Movin"));
    EXPECT_FALSE(animator->GetBool("Moving"));
    animator->Play("Nowhere");
    // One line each for Movin, Moving and Nowhere. The repeated SetBool and the later reads add
    // none, which is why the type mismatch is found at index 1.
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("\"Moving\" is a bool, not a float"), std::string::npos) << lines[1];
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("SpeedFactor")));
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Speed")));
}

TEST(AnimationSystemTest, AdvancesActiveAnimatorsEveryFrame) {
    Journal journal;
    World world{1};
    world.AddSystem<AnimationSystem>();
    Object& model = world.scenes().active().CreateObject("Model");
    auto* receiver = model.AddComponent<testing::EventReceiver>();
    receiver->journal = &journal;
    receiver->names = {"LeftStep", "RightStep"};
    auto* animator = model.AddComponent<Animator>();
    animator->SetController(testing::ControllerFrom(kClips, kController));
    animator->SetBool("Moving", true);
    // 30 frames of 1/60 s make one 0.5 s pass of Run, so the steps at 0.1 and 0.35 fire and the
    // next, at 0.6, is not reached.
    for (int i = 0; i < 30; ++i) {
        world.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"LeftStep", "RightStep"}));
    // As many frames again would add two more steps if an inactive object were still advanced.
    model.SetActive(false);
    for (int i = 0; i < 30; ++i) {
        world.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(journal.lines.size(), 2u);
}

TEST(AnimatorHashTest, IsStableAndTellsNamesApart) {
    // Checked at compile time: a literal and a string_view of the same text must agree, and the
    // function must stay usable in constant expressions.
    static_assert(Animator::StringToHash("Moving") == Animator::StringToHash(std::string_view("Moving")));
    EXPECT_NE(Animator::StringToHash("Moving"), Animator::StringToHash("moving"));
    EXPECT_NE(Animator::StringToHash("BrakingLeft"), Animator::StringToHash("BrakingRight"));
    // The value is above the largest 32-bit int, so the cast makes it negative: a hash below zero
    // is an ordinary result, not an error mark.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
}

}  // namespace
}  // namespace engine
