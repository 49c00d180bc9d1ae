/*
 * Builds animator controllers from text and records what an animator calls, so that tests can
 * compare the order of events with a plain list of lines. The receiver and the behaviour write to
 * one shared `Journal`, which the test owns and which must outlive them.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationLoader.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::testing {

/// Parses clips and then a controller from texts, failing the test on any error.
inline std::shared_ptr<const AnimatorController> ControllerFrom(
    const std::map<std::string, std::string>& clipTexts, std::string_view controllerText) {
    // `std::less<>` lets `find` take the `string_view` directly, without building a string first.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    for (const auto& [name, text] : clipTexts) {
        AnimationLoadResult<AnimationClip> clip = AnimationLoader::ParseClip(text, name + ".clip.json", name);
        // `EXPECT` is used because `ASSERT` cannot return from a function that gives back a value.
        // A failed parse is therefore reported and the work goes on.
        EXPECT_TRUE(clip.ok()) << clip.error;
        clips[name] = clip.value;
    }
    const auto resolve = [&clips](std::string_view name,
                                  std::string& error) -> std::shared_ptr<const AnimationClip> {
        const auto it = clips.find(name);
        if (it == clips.end()) {
            error = "no clip " + std::string(name);
            return nullptr;
        }
        return it->second;
    };
    AnimationLoadResult<AnimatorController> controller =
        AnimationLoader::ParseController(controllerText, "Test.controller.json", "Test", resolve);
    EXPECT_TRUE(controller.ok()) << controller.error;
    return controller.value;
}

/// Writes what it hears into a journal: animation events by the names it declares, and, as a state
/// behaviour, "enter <tag>" / "exit <tag>".
struct Journal {
    std::vector<std::string> lines;
};

class EventReceiver : public Component {
public:
    Journal* journal = nullptr;
    std::vector<std::string> names;
    void Fields(FieldVisitor& visitor) override {
        for (const std::string& name : names) {
            // The name is copied into the callback, but the journal is read through `this` when
            // the event fires, so it must be set by then.
            visitor.Method(name, [this, name] { journal->lines.push_back(name); });
        }
    }
};

class RecordingBehaviour : public StateMachineBehaviour {
public:
    std::string tag;
    int count = 0;
    float ratio = 0.0f;
    bool flag = false;
    Journal* journal = nullptr;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) override {
        (void)animator;
        // The line ends with the state's name: tag "a" entering "Run" gives "enter a Run".
        journal->lines.push_back("enter " + tag + " " + std::string(state.name));
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo& state) override {
        (void)animator;
        journal->lines.push_back("exit " + tag + " " + std::string(state.name));
    }
    void Fields(FieldVisitor& visitor) override {
        visitor.Field("tag", tag);
        visitor.Field("count", count);
        visitor.Field("ratio", ratio);
        visitor.Field("flag", flag);
    }
};

/// The registry a world gives its animators, with `RecordingBehaviour` as "Recorder".
inline StateBehaviourRegistry& ProvideRecorder(World& world, Journal& journal) {
    auto registry = std::make_unique<StateBehaviourRegistry>();
    // The factory keeps a reference to the journal and makes a new behaviour on each call, already
    // linked, since the callbacks use the pointer without a null check.
    registry->Register("Recorder", [&journal] {
        auto behaviour = std::make_unique<RecordingBehaviour>();
        behaviour->journal = &journal;
        return behaviour;
    });
    return world.Own(std::move(registry));
}

}  // namespace engine::testing
