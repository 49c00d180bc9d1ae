#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    /// `Animator::StringToHash(name)`.
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    /// The value a fresh animator starts with (bools and triggers: 0 or 1).
    float defaultValue = 0.0f;
};

enum class AnimatorConditionMode {
    /// Bool or trigger set.
    If,
    /// Bool not set.
    IfNot,
    /// Float or int above the threshold.
    Greater,
    /// Float or int below the threshold.
    Less,
    /// Int equal to the threshold.
    Equals,
    /// Int not equal to the threshold.
    NotEqual,
};

struct AnimatorCondition {
    /// Index into `AnimatorController::parameters`.
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A way out of a state (or out of any state). Fires when every condition holds and, with an exit time, once
/// the source has played that far; the destination then fades in over `duration` seconds.
struct AnimatorTransition {
    /// Index into `AnimatorController::states`.
    int destination = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// In passes of the source state: 0.75 is three quarters into it. Below 1 on a looping state, it holds
    /// in every pass from that point to the pass's end.
    float exitTime = 1.0f;
    /// Crossfade in seconds; 0 switches at once.
    float duration = 0.0f;
    /// Where the destination starts, in passes.
    float offset = 0.0f;
    /// Any-state transitions only: whether it may restart the state it leads to while that state plays.
    bool canTransitionToSelf = false;
};

/// A behaviour to attach to a state, by registered type name, with the field values to give it.
struct StateBehaviourSetup {
    using Value = std::variant<bool, double, std::string>;
    struct Field {
        std::string name;
        Value value;
    };
    std::string type;
    std::vector<Field> fields;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    /// May be null: the state then holds the pose and lasts one second per pass.
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    /// Index of a float parameter that multiplies `speed`, or -1.
    int speedParameter = -1;
    std::vector<AnimatorTransition> transitions;
    std::vector<StateBehaviourSetup> behaviours;

    /// Seconds of one pass.
    float length() const { return clip ? clip->length : 1.0f; }
    bool loop() const { return clip != nullptr && clip->loop; }
};

/// A state machine of animation: parameters, states with clips, transitions, behaviours. Shared, read-only
/// data: every animator that plays it keeps its own parameter values and playback.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    /// Checked before the current state's own transitions, also while a crossfade runs.
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultState = 0;

    /// Index of the named state or parameter, or -1.
    int FindState(std::string_view stateName) const;
    int FindStateByHash(int hash) const;
    int FindParameter(std::string_view parameterName) const;
    int FindParameterByHash(int hash) const;
    /// Every bone name that some state's clip keys, once each, in first-seen order.
    std::vector<std::string> AnimatedBones() const;
};

}  // namespace engine
