#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

/// More transitions than this in one advance means states that hand over to each other without time passing;
/// the rest of the advance then plays without transitions.
constexpr int kMaxTransitionsPerAdvance = 8;
/// Nested `Update` calls from receivers are played after the advance, at most this many rounds.
constexpr int kMaxDeferredRounds = 4;
/// Cuts of one advance at exit times and crossfade ends.
constexpr int kMaxSegmentsPerAdvance = 256;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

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
    explicit BehaviourFieldWriter(const StateBehaviourSetup& setup)
        : setup_(setup), used_(setup.fields.size(), false) {}

    using NullFieldVisitor::Field;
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

Quat Blend(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, glm::dot(a, b) < 0.0f ? -b : b, t));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Binding

void Animator::Awake() {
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
    controllerName = std::string(name);
    SetController(std::move(loaded));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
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
    if (!controller_ || controller_->states.empty()) {
        controller_.reset();
        return;
    }
    for (const AnimatorParameter& parameter : controller_->parameters) {
        ParameterValue value;
        value.number = parameter.defaultValue;
        value.integer = static_cast<int>(parameter.defaultValue);
        value.flag = parameter.defaultValue != 0.0f;
        values_.push_back(value);
    }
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
        indexOfName[i] = static_cast<int>(bones_.size());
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
            trackBones_[s].push_back(indexOfName[static_cast<std::size_t>(found - names.begin())]);
        }
    }
    poseA_.resize(bones_.size());
    poseB_.resize(bones_.size());
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) {
        log().Warning(message);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Parameters

int Animator::Parameter(int hash, AnimatorParameterType type, bool trigger) const {
    if (!controller_) {
        return -1;
    }
    const int index = controller_->FindParameterByHash(hash);
    if (index < 0) {
        WarnOnce("parameter:" + std::to_string(hash),
                 "Animator on \"" + object().name() + "\": no parameter with hash " + std::to_string(hash) +
                     " in \"" + controller_->name + "\"");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters[static_cast<std::size_t>(index)].type;
    const bool matches = actual == type || (trigger && actual == AnimatorParameterType::Trigger);
    if (!matches) {
        const std::string& name = controller_->parameters[static_cast<std::size_t>(index)].name;
        WarnOnce("type:" + name, "Animator on \"" + object().name() + "\": \"" + name + "\" is a " +
                                     TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

void Animator::SetFloat(int hash, float value) {
    if (const int i = Parameter(hash, AnimatorParameterType::Float); i >= 0) {
        values_[static_cast<std::size_t>(i)].number = value;
    }
}

void Animator::SetInteger(int hash, int value) {
    if (const int i = Parameter(hash, AnimatorParameterType::Int); i >= 0) {
        values_[static_cast<std::size_t>(i)].integer = value;
    }
}

void Animator::SetBool(int hash, bool value) {
    if (const int i = Parameter(hash, AnimatorParameterType::Bool); i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = value;
    }
}

void Animator::SetTrigger(int hash) {
    if (const int i = Parameter(hash, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = true;
    }
}

void Animator::ResetTrigger(int hash) {
    if (const int i = Parameter(hash, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<std::size_t>(i)].flag = false;
    }
}

float Animator::GetFloat(int hash) const {
    const int i = Parameter(hash, AnimatorParameterType::Float);
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)].number;
}

int Animator::GetInteger(int hash) const {
    const int i = Parameter(hash, AnimatorParameterType::Int);
    return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].integer;
}

bool Animator::GetBool(int hash) const {
    const int i = Parameter(hash, AnimatorParameterType::Bool, true);
    return i >= 0 && values_[static_cast<std::size_t>(i)].flag;
}

bool Animator::HasParameter(int hash) const {
    return controller_ && controller_->FindParameterByHash(hash) >= 0;
}

// ---------------------------------------------------------------------------------------------------------
// States

const AnimatorState& Animator::StateOf(const Playing& playing) const {
    return controller_->states[static_cast<std::size_t>(playing.state)];
}

float Animator::StateSpeed(const AnimatorState& state) const {
    float factor = state.speed;
    if (state.speedParameter >= 0) {
        factor *= values_[static_cast<std::size_t>(state.speedParameter)].number;
    }
    return std::isfinite(factor) ? std::max(factor, 0.0f) : 0.0f;
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const {
    const AnimatorState& state = StateOf(playing);
    AnimatorStateInfo info;
    info.name = state.name;
    info.nameHash = state.hash;
    info.length = state.length();
    info.normalizedTime = playing.time / info.length;
    info.speed = StateSpeed(state) * std::max(speed, 0.0f);
    info.loop = state.loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentState() const {
    return controller_ ? InfoOf(current_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextState() const {
    return controller_ && inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        WarnOnce("play:" + std::string(state),
                 "Animator on \"" + object().name() + "\": no state \"" + std::string(state) + "\" to play");
        return;
    }
    if (entered_) {
        const Playing leaving = current_;
        const bool fading = inTransition_;
        const Playing fadingIn = next_;
        inTransition_ = false;
        FireExit(leaving);
        if (fading) {
            FireExit(fadingIn);
        }
    }
    current_ = {
        index, std::max(normalizedTime, 0.0f) * controller_->states[static_cast<std::size_t>(index)].length(),
        true};
    entered_ = true;
    FireEnter(current_);
}

void Animator::FireEnter(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : behaviours_[static_cast<std::size_t>(playing.state)]) {
        behaviour->OnStateEnter(*this, info);
    }
}

void Animator::FireExit(const Playing& playing) {
    const AnimatorStateInfo info = InfoOf(playing);
    for (const auto& behaviour : behaviours_[static_cast<std::size_t>(playing.state)]) {
        behaviour->OnStateExit(*this, info);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Advancing

void Animator::Update(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) {
        return;
    }
    if (advancing_) {
        deferred_ += deltaTime;
        return;
    }
    if (!controller_) {
        return;
    }
    advancing_ = true;
    float pending = deltaTime;
    for (int round = 0; round < kMaxDeferredRounds; ++round) {
        Advance(pending * std::max(speed, 0.0f));
        pending = deferred_;
        deferred_ = 0.0f;
        if (!(pending > 0.0f) || controllerPending_) {
            break;
        }
    }
    deferred_ = 0.0f;
    ApplyPose();
    advancing_ = false;
    if (controllerPending_) {
        controllerPending_ = false;
        SetController(std::move(pendingController_));
    }
}

void Animator::Advance(float deltaTime) {
    if (!entered_) {
        entered_ = true;
        FireEnter(current_);
    }
    int transitionsLeft = kMaxTransitionsPerAdvance;
    float remaining = deltaTime;
    // One transition per instant: a state entered is played for some time before its own ways out are
    // looked at, so two states whose conditions send each back to the other do not flip without end.
    bool firedNow = TryTransition(transitionsLeft);
    for (int segment = 0;; ++segment) {
        if (segment == kMaxSegmentsPerAdvance) {
            // A huge step over a short looping state: play the rest without cutting it further.
            AdvanceSegment(std::max(remaining, 0.0f), -1.0f);
            if (inTransition_ && transitionElapsed_ >= transition_->duration) {
                FinishTransition();
            }
            break;
        }
        float step = remaining;
        float snapTime = -1.0f;
        if (inTransition_) {
            step = std::min(step, std::max(transition_->duration - transitionElapsed_, 0.0f));
        } else if (transitionsLeft > 0) {
            const float boundary = NextExitBoundary();
            const float stateSpeed = StateSpeed(StateOf(current_));
            if (boundary >= 0.0f && stateSpeed > 0.0f) {
                const float toBoundary = (boundary - current_.time) / stateSpeed;
                if (toBoundary <= step) {
                    step = std::max(toBoundary, 0.0f);
                    snapTime = boundary;
                }
            }
        }
        AdvanceSegment(step, snapTime);
        remaining -= step;
        if (inTransition_ && transitionElapsed_ >= transition_->duration) {
            FinishTransition();
        }
        if (step > 0.0f) {
            firedNow = false;
        }
        const bool fired = !firedNow && TryTransition(transitionsLeft);
        firedNow = firedNow || fired;
        if (remaining <= 0.0f && !fired) {
            break;
        }
    }
}

// Exit times are compared in state seconds, computed the same way here and in NextExitBoundary, so that a
// segment cut exactly at an exit time counts as having reached it.
bool Animator::ExitTimeReached(const AnimatorTransition& transition) const {
    if (!transition.hasExitTime) {
        return true;
    }
    const AnimatorState& state = StateOf(current_);
    const float length = state.length();
    if (state.loop() && transition.exitTime < 1.0f) {
        const float pass = std::floor(current_.time / length);
        return current_.time >= transition.exitTime * length &&
               current_.time >= (pass + transition.exitTime) * length;
    }
    return current_.time >= transition.exitTime * length;
}

float Animator::NextExitBoundary() const {
    const AnimatorState& state = StateOf(current_);
    const float length = state.length();
    float next = std::numeric_limits<float>::infinity();
    const auto consider = [&](const AnimatorTransition& transition) {
        if (!transition.hasExitTime) {
            return;
        }
        float at = transition.exitTime * length;
        if (state.loop() && transition.exitTime < 1.0f) {
            const float pass = std::floor(current_.time / length);
            at = (pass + transition.exitTime) * length;
            if (at <= current_.time) {
                at = (pass + 1.0f + transition.exitTime) * length;
            }
        }
        if (at > current_.time) {
            next = std::min(next, at);
        }
    };
    for (const AnimatorTransition& transition : controller_->anyStateTransitions) {
        consider(transition);
    }
    for (const AnimatorTransition& transition : state.transitions) {
        consider(transition);
    }
    return std::isfinite(next) ? next : -1.0f;
}

bool Animator::CanFire(const AnimatorTransition& transition) const {
    if (!ExitTimeReached(transition)) {
        return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const AnimatorParameter& parameter =
            controller_->parameters[static_cast<std::size_t>(condition.parameter)];
        const ParameterValue& value = values_[static_cast<std::size_t>(condition.parameter)];
        const float number =
            parameter.type == AnimatorParameterType::Int ? static_cast<float>(value.integer) : value.number;
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = value.flag;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !value.flag;
                break;
            case AnimatorConditionMode::Greater:
                holds = number > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = number < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value.integer == static_cast<int>(std::lround(condition.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value.integer != static_cast<int>(std::lround(condition.threshold));
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

bool Animator::TryTransition(int& transitionsLeft) {
    if (transitionsLeft <= 0) {
        return false;
    }
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& transition : controller_->anyStateTransitions) {
        const bool toItself = transition.destination == current_.state ||
                              (inTransition_ && transition.destination == next_.state);
        if ((transition.canTransitionToSelf || !toItself) && CanFire(transition)) {
            chosen = &transition;
            break;
        }
    }
    // A crossfade runs to its end unless an any-state transition cuts in.
    if (chosen == nullptr && !inTransition_) {
        for (const AnimatorTransition& transition : StateOf(current_).transitions) {
            if (CanFire(transition)) {
                chosen = &transition;
                break;
            }
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    --transitionsLeft;
    StartTransition(*chosen);
    return true;
}

void Animator::StartTransition(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        if (controller_->parameters[static_cast<std::size_t>(condition.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(condition.parameter)].flag = false;
        }
    }
    if (inTransition_) {
        // Cut in: the state fading out is left now, the one fading in becomes the source.
        const Playing leaving = current_;
        current_ = next_;
        inTransition_ = false;
        FireExit(leaving);
    }
    const AnimatorState& destination = controller_->states[static_cast<std::size_t>(transition.destination)];
    const Playing target{transition.destination, transition.offset * destination.length(), true};
    if (transition.duration <= 0.0f) {
        const Playing leaving = current_;
        current_ = target;
        FireExit(leaving);
        FireEnter(current_);
        return;
    }
    next_ = target;
    inTransition_ = true;
    transition_ = &transition;
    transitionElapsed_ = 0.0f;
    FireEnter(next_);
}

void Animator::FinishTransition() {
    const Playing leaving = current_;
    current_ = next_;
    inTransition_ = false;
    transition_ = nullptr;
    FireExit(leaving);
}

void Animator::AdvanceSegment(float step, float snapTime) {
    struct Due {
        float offset;
        const AnimationEvent* event;
    };
    std::vector<Due> due;
    const auto play = [&](Playing& playing, float snap) {
        const AnimatorState& state = StateOf(playing);
        const float stateSpeed = StateSpeed(state);
        const float from = playing.time;
        const float to = snap >= 0.0f ? snap : from + step * stateSpeed;
        if (state.clip) {
            state.clip->ForEachEventBetween(
                from, to, playing.fresh, [&](const AnimationEvent& event, float at) {
                    due.push_back({stateSpeed > 0.0f ? (at - from) / stateSpeed : 0.0f, &event});
                });
        }
        playing.time = to;
        playing.fresh = false;
    };
    play(current_, snapTime);
    if (inTransition_) {
        play(next_, -1.0f);
        transitionElapsed_ += step;
    }
    if (due.empty()) {
        return;
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.offset < b.offset; });
    // Receivers may switch the controller; the clips must outlive this loop.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    for (const Due& d : due) {
        Dispatch(*d.event);
    }
}

void Animator::Dispatch(const AnimationEvent& event) {
    if (object().SendMessage(event.function) == 0) {
        WarnOnce("event:" + event.function, "Animator on \"" + object().name() +
                                                "\": no receiver for the event \"" + event.function + "\"");
    }
}

// ---------------------------------------------------------------------------------------------------------
// Posing

void Animator::SamplePose(const Playing& playing, std::vector<Pose>& pose) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        pose[i] = {bones_[i].restPosition, bones_[i].restRotation, bones_[i].restScale};
    }
    const AnimatorState& state = StateOf(playing);
    if (!state.clip) {
        return;
    }
    const float length = state.length();
    const float time = state.loop() ? std::fmod(playing.time, length) : std::min(playing.time, length);
    const std::vector<int>& bonesOfTracks = trackBones_[static_cast<std::size_t>(playing.state)];
    for (std::size_t t = 0; t < state.clip->tracks.size(); ++t) {
        const int bone = bonesOfTracks[t];
        if (bone < 0) {
            continue;
        }
        const BoneSample sample = AnimationClip::Sample(state.clip->tracks[t], time);
        Pose& out = pose[static_cast<std::size_t>(bone)];
        if (sample.hasPosition) {
            out.position = sample.position;
        }
        if (sample.hasRotation) {
            out.rotation = sample.rotation;
        }
        if (sample.hasScale) {
            out.scale = sample.scale;
        }
    }
}

void Animator::ApplyPose() {
    if (bones_.empty() || !controller_) {
        return;
    }
    SamplePose(current_, poseA_);
    if (inTransition_ && transition_->duration > 0.0f) {
        SamplePose(next_, poseB_);
        const float w = std::clamp(transitionElapsed_ / transition_->duration, 0.0f, 1.0f);
        for (std::size_t i = 0; i < poseA_.size(); ++i) {
            poseA_[i].position = glm::mix(poseA_[i].position, poseB_[i].position, w);
            poseA_[i].rotation = Blend(poseA_[i].rotation, poseB_[i].rotation, w);
            poseA_[i].scale = glm::mix(poseA_[i].scale, poseB_[i].scale, w);
        }
    }
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Object* bone = bones_[i].object.get();
        if (bone == nullptr) {
            continue;
        }
        Transform& t = bone->transform();
        t.SetLocalPosition(poseA_[i].position);
        t.SetLocalRotation(poseA_[i].rotation);
        t.SetLocalScale(poseA_[i].scale);
    }
}

}  // namespace engine
