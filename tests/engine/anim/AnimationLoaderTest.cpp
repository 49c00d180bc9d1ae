/*
 * Tests the loading of clips and controllers at three levels: the parser working on text, the
 * library working on files, and the game's own "Character" controller played on a small rig.
 * Broken input is covered by a table in which each row names the error it must cause, and valid
 * input by checks on the parsed values. The last test joins everything, driving an animator by its
 * parameters and comparing the recorded callbacks with the expected order.
 */
#include "engine/anim/AnimationLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/AnimTestRig.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"

namespace engine {
namespace {

// The clip resolver handed to the controller parser. It knows "Wave" alone, a clip of 1 second.
// For another name it fills `error`, which the parser puts behind the JSON path: "Wav" ends up as
// `states[0].clip: no clip "Wav"`.
std::shared_ptr<const AnimationClip> OneClip(std::string_view name, std::string& error) {
    if (name != "Wave") {
        error = "no clip \"" + std::string(name) + "\"";
        return nullptr;
    }
    return AnimationLoader::ParseClip(R"({"length": 1})", "Wave.clip.json", "Wave").value;
}

// One row of the table. `controller` chooses the parser, and `name` becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct BadFile {
    std::string name;
    bool controller;
    std::string text;
    /// Must appear in the error: the JSON path and what is wrong.
    std::string expected;
};

std::vector<BadFile> BadFiles() {
    // One parameter of each type, so that a row can pair a condition with a type that does not
    // support it.
    const std::string params =
        R"("parameters": {"On": "bool", "Go": "trigger", "Speed": "float", "N": "int"})";
    // Wraps states into a complete controller, so that a row spells out just its own mistake.
    // `extra` goes behind the list and must bring its own leading comma: `, "defaultState": "B"`
    // adds a second key at the top level.
    const auto controller = [&](const std::string& states, const std::string& extra = "") {
        return "{" + params + ", \"states\": [" + states + "]" + extra + "}";
    };
    // Indices in the expected paths count from 0, so `when[1]` is the second condition. A row
    // should break one rule at a time, or another error may be reported first: "NegativeDuration"
    // sets an exit time because a transition with neither conditions nor exit time already fails
    // in "NoWayToFire".
    return {
        {"NotJson", true, "{\"states\": [", "malformed JSON"},
        {"Empty", true, "", "malformed JSON"},
        {"NotAnObject", true, "[1, 2]", "expected an object"},
        {"NoStates", true, "{" + params + "}", "\"states\" must be a list of at least one state"},
        {"UnknownTopKey", true, controller(R"({"name": "A"})", R"(, "layers": [])"), "layers: unknown key"},
        {"UnknownStateKey", true, controller(R"({"name": "A", "motion": "Wave"})"),
         "states[0].motion: unknown key"},
        {"DuplicateState", true, controller(R"({"name": "A"}, {"name": "A"})"),
         "states[1].name: a second state"},
        {"MissingClip", true, controller(R"({"name": "A", "clip": "Wav"})"),
         "states[0].clip: no clip \"Wav\""},
        {"UnknownDestination", true,
         controller(R"({"name": "A", "transitions": [{"to": "B", "when": ["On"]}]})"),
         "states[0].transitions[0].to: no state \"B\""},
        {"UnknownParameter", true,
         controller(R"({"name": "A"}, {"name": "B", "transitions": [{"to": "A", "when": ["On", "Of"]}]})"),
         "states[1].transitions[0].when[1]: no parameter \"Of\""},
        {"BadMode", true,
         controller(
             R"({"name": "A", "transitions": [{"to": "A", "when": [{"parameter": "N", "mode": "Gt"}]}]})"),
         "when[0].mode: unknown mode \"Gt\""},
        {"NotOnATrigger", true, controller(R"({"name": "A", "transitions": [{"to": "A", "when": ["!Go"]}]})"),
         "when[0]: only a bool can be tested for not set"},
        {"FloatEquals", true,
         controller(R"({"name": "A", "transitions": [{"to": "A", "when": ["Speed == 1"]}]})"),
         "only an int can be compared"},
        {"BoolGreater", true,
         controller(R"({"name": "A", "transitions": [{"to": "A", "when": ["On > 1"]}]})"),
         "\"On\" is not a number"},
        {"BadThreshold", true,
         controller(R"({"name": "A", "transitions": [{"to": "A", "when": ["N > two"]}]})"),
         "\"two\" is not a number"},
        {"NoWayToFire", true, controller(R"({"name": "A", "transitions": [{"to": "A"}]})"),
         "states[0].transitions[0]: a transition needs conditions"},
        {"NegativeDuration", true,
         controller(R"({"name": "A", "transitions": [{"to": "A", "exitTime": 1, "duration": -1}]})"),
         "transitions[0].duration: must not be negative"},
        {"BadParameterType", true, R"({"parameters": {"X": "double"}, "states": [{"name": "A"}]})",
         "parameters.X: unknown parameter type \"double\""},
        {"SpeedParameterNotFloat", true, controller(R"({"name": "A", "speedParameter": "N"})"),
         "states[0].speedParameter: a speed parameter must be a float"},
        {"UnknownDefault", true, controller(R"({"name": "A"})", R"(, "defaultState": "B")"),
         "defaultState: no state \"B\""},
        {"BehaviourWithoutType", true, controller(R"({"name": "A", "behaviours": [{"OnOff": true}]})"),
         "states[0].behaviours[0]: missing \"type\""},
        {"ClipKeyNotAPair", false, R"({"bones": {"Leg": {"rotation": [[0, 1, 2]]}}})",
         "bones.Leg.rotation[0]: expected a key [time, [x, y, z]]"},
        {"ClipValueNotAVector", false, R"({"bones": {"Leg": {"position": [[0, [1, 2]]]}}})",
         "bones.Leg.position[0][1]: expected [x, y, z]"},
        {"ClipNegativeTime", false, R"({"bones": {"Leg": {"scale": [[-1, [1, 1, 1]]]}}})",
         "bones.Leg.scale[0][0]: must not be negative"},
        {"ClipUnknownChannel", false, R"({"bones": {"Leg": {"rot": []}}})", "bones.Leg.rot: unknown key"},
        {"ClipZeroLength", false, R"({"length": 0})", "length: must be above 0"},
        {"ClipEventPastTheEnd", false, R"({"length": 1, "events": [{"time": 2, "function": "F"}]})",
         "events: an event at 2"},
        {"ClipEventWithoutFunction", false, R"({"events": [{"time": 0.5}]})",
         "events[0]: missing \"function\""},
    };
}

class AnimationLoaderBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(AnimationLoaderBadFileTest, NamesTheFileAndThePath) {
    const BadFile& c = GetParam();
    // The path is just a label for the messages. The text comes from the table and no such file is
    // opened.
    const std::string source = c.controller ? "anim/Bad.controller.json" : "anim/Bad.clip.json";
    const std::string error = c.controller
                                  ? AnimationLoader::ParseController(c.text, source, "Bad", OneClip).error
                                  : AnimationLoader::ParseClip(c.text, source, "Bad").error;
    // Searching backwards from position 0 can match at the very start only, so this tests that the
    // message begins with the source name.
    EXPECT_EQ(error.rfind(source + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
}

// Without this function the cases would be numbered. With it a failure shows the row, as in
// ".../DuplicateState".
INSTANTIATE_TEST_SUITE_P(Files, AnimationLoaderBadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& testCase) { return testCase.param.name; });

// Keys and events are written out of time order on purpose, and the length is left out, so the
// parser has to sort them and work out the length itself.
TEST(AnimationLoaderTest, ReadsTheHandWrittenForms) {
    const auto clip = AnimationLoader::ParseClip(
        R"({"loop": true, "bones": {"Arm": {"rotation": [[0.5, [0, 0, 90]], [0, [0, 0, 0]]]}},
            "events": [{"time": 0.4, "function": "B"}, {"time": 0.1, "function": "A"}]})",
        "Wave.clip.json", "Wave");
    ASSERT_TRUE(clip.ok()) << clip.error;
    EXPECT_EQ(clip.value->name, "Wave");
    EXPECT_TRUE(clip.value->loop);
    EXPECT_FLOAT_EQ(clip.value->length, 0.5f) << "the latest key";
    ASSERT_EQ(clip.value->events.size(), 2u);
    EXPECT_EQ(clip.value->events[0].function, "A") << "sorted by time";
    // A quarter of a second is halfway between the key at 0 with 0 degrees and the key at 0.5 with
    // 90, so the up vector turns by 45 degrees. The track has no position keys, and the sample
    // must say so instead of offering a zero position.
    const BoneSample half = AnimationClip::Sample(clip.value->tracks.at(0), 0.25f);
    EXPECT_TRUE(half.hasRotation);
    EXPECT_FALSE(half.hasPosition);
    EXPECT_NEAR(math::Angle(half.rotation * math::kUp, math::kUp), 45.0f, 0.01f);

    // Conditions come in two forms, a short string and an object, and both must end up as the same
    // kind of condition. The default state is the second in the list, so that index 1 cannot be
    // mistaken for a fallback to the first.
    const auto controller = AnimationLoader::ParseController(
        R"({"parameters": {"N": {"type": "int", "default": 2}, "On": {"type": "bool", "default": true}},
            "defaultState": "B",
            "states": [{"name": "A", "clip": "Wave"},
                       {"name": "B", "transitions": [{"to": "A", "when": ["N != 2", {"parameter": "On", "mode": "IfNot"}],
                                                      "exitTime": 0.5, "offset": 0.25}]}]})",
        "Test.controller.json", "Test", OneClip);
    ASSERT_TRUE(controller.ok()) << controller.error;
    const AnimatorController& c = *controller.value;
    EXPECT_EQ(c.name, "Test");
    EXPECT_EQ(c.defaultState, 1);
    // Defaults are stored as floats whatever the parameter's type, so the int 2 is compared as
    // 2.0.
    EXPECT_FLOAT_EQ(c.parameters[static_cast<std::size_t>(c.FindParameter("N"))].defaultValue, 2.0f);
    const AnimatorTransition& t = c.states[1].transitions.at(0);
    ASSERT_EQ(t.conditions.size(), 2u);
    EXPECT_EQ(t.conditions[0].mode, AnimatorConditionMode::NotEqual);
    EXPECT_FLOAT_EQ(t.conditions[0].threshold, 2.0f);
    EXPECT_EQ(t.conditions[1].mode, AnimatorConditionMode::IfNot);
    // Naming an exit time in the text is what switches it on. This transition has conditions as
    // well.
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.offset, 0.25f);
    EXPECT_EQ(c.states[0].hash, Animator::StringToHash("A"));
}

// Gives each test an empty folder below the build directory. It is emptied before use and not
// afterwards, so files from an earlier test cannot leak in and the last ones remain for a look
// after a failure.
class AnimationLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(TI_TEST_BINARY_DIR) / "anim_library";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the library reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

    std::filesystem::path folder;
};

TEST_F(AnimationLibraryTest, LoadsControllersWithTheirClipsOnceAndExplainsFailures) {
    Write("Wave.clip.json", R"({"length": 1})");
    Write("Hand.controller.json", R"({"states": [{"name": "Waving", "clip": "Wave"}]})");
    Write("Broken.controller.json", R"({"states": [{"name": "Waving", "clip": "Missing"}]})");
    AnimationLibrary library(folder);
    std::string error;
    const auto hand = library.LoadController("Hand", &error);
    ASSERT_NE(hand, nullptr) << error;
    // Pointers are compared, not contents: the clip found through the controller and the one
    // loaded by name must be the same shared object, and a second load of the controller must give
    // the first one again.
    EXPECT_EQ(hand->states[0].clip, library.LoadClip("Wave"));
    EXPECT_EQ(library.LoadController("Hand"), hand);

    EXPECT_EQ(library.LoadController("Broken", &error), nullptr);
    // The message is nested. It starts with the controller file and the JSON path of the
    // reference, and then carries the reason reported for the clip file.
    EXPECT_NE(error.find("Broken.controller.json: states[0].clip: "), std::string::npos) << error;
    EXPECT_NE(error.find("Missing.clip.json: cannot read"), std::string::npos) << error;
    EXPECT_EQ(library.LoadController("Absent", &error), nullptr);
    EXPECT_NE(error.find("Absent.controller.json"), std::string::npos) << error;
    // A name with a path in it is refused, even though "Hand" itself exists in the folder.
    EXPECT_EQ(library.LoadController("../Hand", &error), nullptr);
    EXPECT_NE(error.find("not a plain name"), std::string::npos);
}

TEST_F(AnimationLibraryTest, AnAnimatorWithoutItsControllerLogsAndStaysStill) {
    Write("Bad.controller.json", "{ not json");
    World world{1};
    std::vector<std::string> lines;
    // The line is copied into a string, because a `string_view` need not stay valid after the sink
    // returns.
    world.log().SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Object& model = world.scenes().active().CreateObject("Model");
    Animator* animator = model.AddComponent<Animator>();
    // The world owns no library yet, so this first attempt fails for that reason. The second one,
    // after the library has been added, gets as far as the broken JSON. Each attempt adds one line
    // to the log.
    EXPECT_FALSE(animator->SetController("Bad"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no animation library"), std::string::npos) << lines[0];

    world.Own(std::make_unique<AnimationLibrary>(folder));
    EXPECT_FALSE(animator->SetController("Bad"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("Bad.controller.json: malformed JSON"), std::string::npos) << lines[1];
    // Setting a parameter, updating and asking for the state must all work without a controller.
    // The state then has an empty name.
    animator->SetBool("Moving", true);
    animator->Update(0.1f);
    EXPECT_EQ(animator->controller(), nullptr);
    EXPECT_TRUE(animator->GetCurrentState().name.empty());
}

// The game's own controller: loads cleanly and has what the character states drive.
TEST(CharacterControllerTest, HasTheStatesParametersAndEventsTheCharacterUses) {
    AnimationLibrary library;
    std::string error;
    const auto controller = library.LoadController("Character", &error);
    ASSERT_NE(controller, nullptr) << error;
    for (const char* state :
         {"Idle", "Run", "Kick", "BottomKick", "Pushed", "StandUp", "Celebrate", "Dance", "Fall"}) {
        EXPECT_GE(controller->FindState(state), 0) << state;
    }
    // The type matters as much as the name: a trigger is used up by the transition it fires, while
    // a bool stays set until it is changed.
    const std::vector<std::pair<const char*, AnimatorParameterType>> parameters = {
        {"Moving", AnimatorParameterType::Bool},        {"Jerking", AnimatorParameterType::Bool},
        {"BrakingBack", AnimatorParameterType::Bool},   {"BrakingFront", AnimatorParameterType::Bool},
        {"BrakingLeft", AnimatorParameterType::Bool},   {"BrakingRight", AnimatorParameterType::Bool},
        {"Winner", AnimatorParameterType::Bool},        {"Dance", AnimatorParameterType::Bool},
        {"SpeedFactor", AnimatorParameterType::Float},  {"Kick", AnimatorParameterType::Trigger},
        {"BottomKick", AnimatorParameterType::Trigger}, {"WakeUp", AnimatorParameterType::Trigger},
    };
    for (const auto& [name, type] : parameters) {
        const int index = controller->FindParameter(name);
        // Stops here on a missing parameter, since a negative index cast to `size_t` would become
        // a huge one.
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(controller->parameters[static_cast<std::size_t>(index)].type, type) << name;
    }
    // Collects the event names of a state's clip. The parser sorts events by time, so the lists
    // below also fix their order: in "BottomKick" the key frame has to come before the end of the
    // kick.
    const auto events = [&](const char* state) {
        std::vector<std::string> names;
        for (const AnimationEvent& event :
             controller->states[static_cast<std::size_t>(controller->FindState(state))].clip->events) {
            names.push_back(event.function);
        }
        return names;
    };
    EXPECT_EQ(events("Run"), (std::vector<std::string>{"LeftLegOnGround", "RightLegOnGround"}));
    EXPECT_EQ(events("Kick"), (std::vector<std::string>{"KickAnimationFinished"}));
    EXPECT_EQ(events("BottomKick"),
              (std::vector<std::string>{"BottomKickAnimationAchievedKeyFrame", "KickAnimationFinished"}));
    EXPECT_EQ(events("StandUp"), (std::vector<std::string>{"WakeUpAnimationFinished"}));
    EXPECT_EQ(events("Celebrate"), (std::vector<std::string>{"WinAnimationFinished"}));
    EXPECT_EQ(events("Dance"), (std::vector<std::string>{"WinAnimationFinished"}));
    for (const char* kick : {"Kick", "BottomKick"}) {
        const auto& behaviours =
            controller->states[static_cast<std::size_t>(controller->FindState(kick))].behaviours;
        // The size is asserted first because the next line reads element 0.
        ASSERT_EQ(behaviours.size(), 1u);
        EXPECT_EQ(behaviours[0].type, "Collider_OnOff");
    }
}

// A rig of the seven bones plays a whole round: run, kick, knocked down, stand up, celebrate.
TEST(CharacterControllerTest, PlaysTheCharacterRoundOnTheRig) {
    testing::Journal journal;
    World world{1};
    world.Own(std::make_unique<AnimationLibrary>());
    // Takes the place of the game's behaviour under the same type name and notes when the animator
    // enters and leaves a state that carries it.
    struct Leg : StateMachineBehaviour {
        testing::Journal* journal = nullptr;
        void OnStateEnter(Animator&, const AnimatorStateInfo&) override {
            journal->lines.push_back("leg on");
        }
        void OnStateExit(Animator&, const AnimatorStateInfo&) override {
            journal->lines.push_back("leg off");
        }
    };
    // Starts as true, so the false read for "Idle" further down can only come from the
    // controller's data.
    struct Trails : StateMachineBehaviour {
        bool OnOff = true;
        void Fields(FieldVisitor& visitor) override { visitor.Field("OnOff", OnOff); }
    };
    // Both behaviour types must be registered before `SetController`, which creates the behaviours
    // the controller names. `Leg` needs a factory to receive the journal, while `Trails` can be
    // default-constructed.
    auto& registry = world.Own(std::make_unique<StateBehaviourRegistry>());
    registry.Register("Collider_OnOff", [&journal] {
        auto leg = std::make_unique<Leg>();
        leg->journal = &journal;
        return leg;
    });
    registry.Register<Trails>("ActivateTrails");
    std::vector<std::string> logLines;
    world.log().SetSink([&](LogLevel, std::string_view line) { logLines.emplace_back(line); });

    Scene& scene = world.scenes().active();
    Object& model = scene.CreateObject("Model");
    // The animator finds bones by name below the model, so these names and their nesting have to
    // match the clips.
    Object& hips = scene.CreateObject("Hips", &model);
    Object& spine = scene.CreateObject("Spine", &hips);
    scene.CreateObject("Head", &spine);
    scene.CreateObject("LeftArm", &spine);
    scene.CreateObject("RightArm", &spine);
    scene.CreateObject("LeftLeg", &hips);
    Object& rightLeg = scene.CreateObject("RightLeg", &hips);
    auto* receiver = model.AddComponent<testing::EventReceiver>();
    receiver->journal = &journal;
    // The event of "BottomKick" is not listed because that state is never played here.
    receiver->names = {"KickAnimationFinished", "WakeUpAnimationFinished", "WinAnimationFinished",
                       "LeftLegOnGround", "RightLegOnGround"};
    Animator* animator = model.AddComponent<Animator>();
    ASSERT_TRUE(animator->SetController("Character"));
    // The message after `<<` is evaluated on failure alone, so `front()` is not called on an empty
    // list.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
    ASSERT_FALSE(animator->FindBehaviour<Trails>("Run")->OnOff == false);
    EXPECT_FALSE(animator->FindBehaviour<Trails>("Idle")->OnOff);

    const auto play = [&](float seconds) {
        // Rounding keeps the step count right: 2.1f * 60 comes out just below 126, and plain
        // truncation would lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) {
            animator->Update(1.0f / 60.0f);
        }
    };
    animator->SetBool("Moving", true);
    play(0.5f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Run"));
    animator->SetTrigger("Kick");
    // 18 steps end in the middle of the kick, where the right leg must be swung more than 40
    // degrees away from pointing down.
    play(0.3f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Kick"));
    EXPECT_GT(math::Angle(rightLeg.transform().localRotation() * math::kDown, math::kDown), 40.0f);
    // "Moving" is still set, so the end of the kick leads back to "Run" without further input.
    play(0.5f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Run"));

    animator->SetBool("Moving", false);
    animator->SetBool("Jerking", true);
    play(0.5f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Fall"));
    // "Jerking" has to be cleared along with the trigger, as it is what holds the character in
    // "Fall". "Moving" is false by now, so standing up ends in "Idle".
    animator->SetBool("Jerking", false);
    animator->SetTrigger("WakeUp");
    play(1.0f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Idle"));

    animator->SetBool("Winner", true);
    // Long enough for the celebration clip to reach its finishing event twice, which is why the
    // expected journal has that line two times.
    play(2.1f);
    EXPECT_TRUE(animator->GetCurrentState().IsName("Celebrate"));
    // The number of footsteps depends on how long the character runs, so they are removed before
    // the comparison.
    std::erase_if(journal.lines, [](const std::string& line) { return line.ends_with("LegOnGround"); });
    // The finishing event comes between "leg on" and "leg off", so it fires while the kick state
    // has not been left yet. The single pair also shows that the other states played here do not
    // switch the leg.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"leg on", "KickAnimationFinished", "leg off",
                                                       "WakeUpAnimationFinished", "WinAnimationFinished",
                                                       "WinAnimationFinished"}));
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

}  // namespace
}  // namespace engine
