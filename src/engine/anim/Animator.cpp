/*
 * Binds an Animator to a controller: it looks the controller up by name, then builds the
 * per-object data for parameters, behaviours and bones. Both SetController overloads lead to Bind,
 * which clears the old binding and rebuilds it, unless the animator is advancing and the change
 * has to wait. The containers it fills run parallel to the controller's own lists, so an index
 * into the controller's states or parameters also works here. Unregistered behaviours and bones
 * that can't be found are skipped with a warning, and the rest still binds.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Searches depth first and never tests the root itself. A child's whole subtree is searched before
// its next sibling, so when names repeat, a deep match under the first child beats a direct second
// child.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->object().name() == name) {
            return child;
        }
        if (Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

/// Writes a controller's values into a behaviour's fields and remembers which it used.
class BehaviourFieldWriter final : public NullFieldVisitor {
public:
    // Keeps a reference to the setup, so the setup must outlive the writer. used_ has one flag for
    // each of the setup's fields.
    explicit BehaviourFieldWriter(const StateBehaviourSetup& setup)
        : setup_(setup), used_(setup.fields.size(), false) {}

    using NullFieldVisitor::Field;
    // The overloads share one pattern: a field the setup doesn't mention keeps the value it had,
    // and a value of the wrong kind is reported and not converted.
    void Field(std::string_view name, bool& value) override {
        if (const auto* found = Find(name, "a bool")) {
            if (const bool* flag = std::get_if<bool>(found)) {
                value = *flag;
            } else {
                Mismatch(name, "a bool");
            }
        }
    }
    void Field(std::string_view name, int& value) override {
        if (const auto* found = Find(name, "an int")) {
            if (const double* number = std::get_if<double>(found)) {
                // Rounds to nearest instead of truncating, so 2.6 becomes 3.
                value = static_cast<int>(std::lround(*number));
            } else {
                Mismatch(name, "a number");
            }
        }
    }
    void Field(std::string_view name, float& value) override {
        if (const auto* found = Find(name, "a float")) {
            if (const double* number = std::get_if<double>(found)) {
                value = static_cast<float>(*number);
            } else {
                Mismatch(name, "a number");
            }
        }
    }
    void Field(std::string_view name, std::string& value) override {
        if (const auto* found = Find(name, "a text")) {
            if (const std::string* text = std::get_if<std::string>(found)) {
                value = *text;
            } else {
                Mismatch(name, "a text");
            }
        }
    }

    /// Problems found, one per line; empty when every value found its field.
    std::string Problems() const {
        // Type mismatches come first, then the setup's fields that no visited field asked for,
        // joined by "; ". The result is complete only after the behaviour's Fields has run with
        // this writer.
        std::string problems = problems_;
        for (std::size_t i = 0; i < used_.size(); ++i) {
            if (!used_[i]) {
                problems += (problems.empty() ? "" : "; ") + std::string("no field \"") +
                            setup_.fields[i].name + "\"";
            }
        }
        return problems;
    }

private:
    const StateBehaviourSetup::Value* Find(std::string_view name, const char*) {
        for (std::size_t i = 0; i < setup_.fields.size(); ++i) {
            if (setup_.fields[i].name == name) {
                // Marked before the type is checked, so a mismatched value is reported once and
                // not also as "no field".
                used_[i] = true;
                return &setup_.fields[i].value;
            }
        }
        return nullptr;
    }
    void Mismatch(std::string_view name, const char* expected) {
        problems_ += (problems_.empty() ? "" : "; ") + std::string("field \"") + std::string(name) +
                     "\" takes " + expected;
    }

    const StateBehaviourSetup& setup_;
    std::vector<bool> used_;
    std::string problems_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Binding

void Animator::Awake() {
    // A controller that was set before Awake takes precedence over the name. The result can be
    // ignored because a failed load has already been logged.
    if (!controller_ && !controllerName.empty()) {
        SetController(controllerName);
    }
}

void Animator::Fields(FieldVisitor& visitor) {
    visitor.Field("controller", controllerName);
    visitor.Field("speed", speed);
}

bool Animator::SetController(std::string_view name) {
    AnimationLibrary* library = world().Find<AnimationLibrary>();
    if (library == nullptr) {
        log().Always(LogLevel::Error, "Animator on \"" + object().name() +
                                          "\": no animation library to load \"" + std::string(name) +
                                          "\" from");
        return false;
    }
    std::string error;
    std::shared_ptr<const AnimatorController> loaded = library->LoadController(name, &error);
    if (!loaded) {
        log().Always(LogLevel::Error, "Animator on \"" + object().name() + "\": " + error);
        return false;
    }
    // Reached only after a successful load, so a failure leaves both the old name and the old
    // controller in place.
    controllerName = std::string(name);
    SetController(std::move(loaded));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Bind destroys the behaviours and resets the current state, which must not happen while they
    // are in use, so the controller is parked. A later call before the switch replaces the parked
    // one. The separate flag is needed because null is a valid request, meaning no controller.
    if (advancing_) {
        pendingController_ = std::move(controller);
        controllerPending_ = true;
        return;
    }
    controller_ = std::move(controller);
    Bind();
}

void Animator::Bind() {
    values_.clear();
    behaviours_.clear();
    bones_.clear();
    trackBones_.clear();
    inTransition_ = false;
    transition_ = nullptr;
    entered_ = false;
    current_ = {};
    // After Bind, a non-null controller_ has at least one state, which the clamp below needs for a
    // valid upper bound.
    if (!controller_ || controller_->states.empty()) {
        controller_.reset();
        return;
    }
    // Each value is kept in three forms, so a default of 1 gives number 1.0, integer 1 and flag
    // true. The order matches controller_->parameters, so the indices stored in conditions fit
    // values_ too.
    for (const AnimatorParameter& parameter : controller_->parameters) {
        ParameterValue value;
        value.number = parameter.defaultValue;
        value.integer = static_cast<int>(parameter.defaultValue);
        value.flag = parameter.defaultValue != 0.0f;
        values_.push_back(value);
    }
    // With three states, a defaultState of 5 becomes 2 and -1 becomes 0.
    current_ = {std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1),
                0.0f, true};
    BindBehaviours();
    BindBones();
}

void Animator::BindBehaviours() {
    const StateBehaviourRegistry* registry = world().Find<StateBehaviourRegistry>();
    behaviours_.resize(controller_->states.size());
    for (std::size_t s = 0; s < controller_->states.size(); ++s) {
        const AnimatorState& state = controller_->states[s];
        for (const StateBehaviourSetup& setup : state.behaviours) {
            // Without a registry each behaviour counts as unregistered. Skipped ones leave no gap,
            // so positions in behaviours_[s] need not match those in state.behaviours.
            std::unique_ptr<StateMachineBehaviour> behaviour =
                registry ? registry->Create(setup.type) : nullptr;
            if (!behaviour) {
                WarnOnce("behaviour:" + setup.type, "Animator on \"" + object().name() + "\": state \"" +
                                                        state.name + "\" wants the behaviour \"" +
                                                        setup.type + "\", which is not registered");
                continue;
            }
            BehaviourFieldWriter writer(setup);
            behaviour->Fields(writer);
            if (const std::string problems = writer.Problems(); !problems.empty()) {
                WarnOnce("fields:" + state.name + ":" + setup.type,
                         "Animator on \"" + object().name() + "\": state \"" + state.name +
                             "\", behaviour \"" + setup.type + "\": " + problems);
            }
            // A behaviour with field problems is still kept, with the values that did fit.
            behaviours_[s].push_back(std::move(behaviour));
        }
    }
}

void Animator::BindBones() {
    const std::vector<std::string> names = controller_->AnimatedBones();
    std::vector<int> indexOfName(names.size(), -1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        Transform* bone = FindDescendant(transform(), names[i]);
        if (bone == nullptr) {
            WarnOnce("bone:" + names[i],
                     "Animator on \"" + object().name() + "\": no bone named \"" + names[i] + "\"");
            continue;
        }
        // Maps a position in names to one in bones_, which holds only the bones found. With three
        // names and the second absent, the map is 0, -1, 1 and bones_ has two entries.
        indexOfName[i] = static_cast<int>(bones_.size());
        // Records the bone's local position, rotation and scale as they are at bind time.
        bones_.push_back(
            {Ref<Object>(&bone->object()), bone->localPosition(), bone->localRotation(), bone->localScale()});
    }
    trackBones_.resize(controller_->states.size());
    for (std::size_t s = 0; s < controller_->states.size(); ++s) {
        const AnimatorState& state = controller_->states[s];
        if (!state.clip) {
            continue;
        }
        for (const BoneTrack& track : state.clip->tracks) {
            const auto found = std::find(names.begin(), names.end(), track.bone);
            // trackBones_[s] gets one entry per clip track, in track order, with -1 for a bone
            // that wasn't found. This relies on AnimatedBones listing the bone of each track; a
            // state without a clip keeps an empty list.
            trackBones_[s].push_back(indexOfName[static_cast<std::size_t>(found - names.begin())]);
        }
    }
    poseA_.resize(bones_.size());
    poseB_.resize(bones_.size());
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // insert reports whether the key is new. Bind doesn't clear warned_, so rebinding stays quiet,
    // and a behaviour type absent from several states is reported only for the first.
    if (warned_.insert(key).second) {
        log().Warning(message);
    }
}

}  // namespace engine
