/*
 * Turns a controller's JSON text into an AnimatorController whose names are resolved to indices
 * and whose clips are loaded, or into an error message. ParseController parses the text and gives
 * the root to ReadController, which reads parameters, then state names, then state contents, and
 * finally the any-state transitions and the default state. That order matters, because later steps
 * look names up in lists that earlier steps filled. One Reader is passed through the helpers and
 * follows the JSON path by nested AtKey and AtIndex calls. A problem leaves through Fail as an
 * exception, so the helpers return plain values without error codes.
 */
#include "engine/anim/AnimationLoader.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationJsonReader.h"
#include "engine/anim/Animator.h"

namespace engine {
namespace {

using anim_json::Json;
using anim_json::Reader;

// ---------------------------------------------------------------------------------------------------------
// Controllers

AnimatorParameterType ParameterType(Reader& reader, const std::string& text) {
    // The match is exact and case-sensitive, so "Bool" is rejected. No value is returned after the
    // last Fail, so this function relies on Fail never returning.
    if (text == "float") {
        return AnimatorParameterType::Float;
    }
    if (text == "int") {
        return AnimatorParameterType::Int;
    }
    if (text == "bool") {
        return AnimatorParameterType::Bool;
    }
    if (text == "trigger") {
        return AnimatorParameterType::Trigger;
    }
    reader.Fail("unknown parameter type \"" + text + "\" (float, int, bool or trigger)");
}

// Accepts a short form, "Moving": "bool", and an object form with "type" and an optional
// "default". The short form leaves defaultValue as AnimatorParameter initialises it. Parameters
// are appended in the order items() yields them, and conditions and speed parameters later store
// positions in this list, so it must not be reordered once states are being read.
void ReadParameters(Reader& reader, const Json& parameters, AnimatorController& controller) {
    if (!parameters.is_object()) {
        reader.Fail("expected an object of parameter names");
    }
    for (const auto& item : parameters.items()) {
        const std::string& name = item.key();
        const Json& entry = item.value();
        reader.AtKey(name, [&] {
            AnimatorParameter parameter;
            parameter.name = name;
            parameter.hash = Animator::StringToHash(name);
            if (entry.is_string()) {
                parameter.type = ParameterType(reader, entry.get<std::string>());
            } else {
                reader.ExpectObject(entry, {"type", "default"});
                // The type has to be read before the default, because it decides whether the
                // default is parsed as a bool or as a number.
                reader.Required(entry, "type", [&](const Json& v) {
                    parameter.type = ParameterType(reader, reader.Text(v));
                });
                reader.Optional(entry, "default", [&](const Json& v) {
                    if (parameter.type == AnimatorParameterType::Bool ||
                        parameter.type == AnimatorParameterType::Trigger) {
                        // Defaults of every type share one float, so flags are stored as 1 or 0;
                        // Animator::Bind turns them back with a test against zero.
                        parameter.defaultValue = reader.Bool(v) ? 1.0f : 0.0f;
                    } else {
                        parameter.defaultValue = reader.Number(v);
                        if (parameter.type == AnimatorParameterType::Int) {
                            // An int default is rounded, with halves going away from zero: 2.5 is
                            // stored as 3. The cast to int in Animator::Bind would otherwise
                            // truncate it to 2.
                            parameter.defaultValue = std::round(parameter.defaultValue);
                        }
                    }
                });
            }
            controller.parameters.push_back(std::move(parameter));
        });
    }
}

int ParameterIndex(Reader& reader, const AnimatorController& controller, const std::string& name) {
    const int index = controller.FindParameter(name);
    if (index < 0) {
        reader.Fail("no parameter \"" + name + "\"");
    }
    return index;
}

// Works only for states already appended to the controller, which is why ReadController registers
// the state names before it reads a transition.
int StateIndex(Reader& reader, const AnimatorController& controller, const std::string& name) {
    const int index = controller.FindState(name);
    if (index < 0) {
        reader.Fail("no state \"" + name + "\"");
    }
    return index;
}

// Strips spaces and tabs only. For " 0.5 " first is 1 and last is 3, so three characters are kept;
// text that is empty or all blanks gives an empty string, and the npos test must come before the
// length is computed.
std::string Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first == std::string_view::npos ? std::string()
                                           : std::string(text.substr(first, last - first + 1));
}

// Serves the object form of a condition; the text form picks its mode from an operator or a
// leading "!" instead.
AnimatorConditionMode ModeNamed(Reader& reader, const std::string& text) {
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : kModes) {
        if (name == text) {
            return mode;
        }
    }
    reader.Fail("unknown mode \"" + text + "\" (If, IfNot, Greater, Less, Equals, NotEqual)");
}

/// "Moving", "!Moving", "SpeedFactor > 0.5", "Count == 2"...
AnimatorCondition ConditionFromText(Reader& reader, const AnimatorController& controller,
                                    const std::string& text) {
    // The first operator in this table that occurs in the text wins, wherever it stands. A
    // parameter whose own name contains one of them can't be written in the text form, but the
    // object form still reaches it. There is no ">=": "Count >= 2" is split at ">" and then fails
    // because "= 2" is not a number.
    static constexpr std::pair<std::string_view, AnimatorConditionMode> kOperators[] = {
        {"==", AnimatorConditionMode::Equals},
        {"!=", AnimatorConditionMode::NotEqual},
        {">", AnimatorConditionMode::Greater},
        {"<", AnimatorConditionMode::Less},
    };
    AnimatorCondition condition;
    for (const auto& [op, mode] : kOperators) {
        const std::size_t at = text.find(op);
        if (at == std::string::npos) {
            continue;
        }
        // For "SpeedFactor > 0.5" the operator is at 12, so the name is cut from the first 12
        // characters and trimmed to "SpeedFactor", and the number is taken from position 13 on and
        // trimmed to "0.5".
        condition.parameter = ParameterIndex(reader, controller, Trim(std::string_view(text).substr(0, at)));
        condition.mode = mode;
        const std::string number = Trim(std::string_view(text).substr(at + op.size()));
        char* end = nullptr;
        condition.threshold = std::strtof(number.c_str(), &end);
        // The whole remainder must be consumed, so "2x" fails. Empty text needs its own test,
        // since there the end pointer equals the start and would look fully consumed. The finite
        // test turns away "inf" and "nan", which strtof accepts, and values too large for a float.
        if (number.empty() || end != number.c_str() + number.size() || !std::isfinite(condition.threshold)) {
            reader.Fail("\"" + number + "\" is not a number");
        }
        return condition;
    }
    // No comparison operator was found, so this is a flag test. "!=" was already looked for above,
    // so a leading "!" here can only mean negation. The name is trimmed again after the "!" is
    // dropped, which makes "! Moving" the same as "!Moving".
    const std::string trimmed = Trim(text);
    const bool negated = !trimmed.empty() && trimmed.front() == '!';
    condition.parameter =
        ParameterIndex(reader, controller, Trim(std::string_view(trimmed).substr(negated ? 1 : 0)));
    condition.mode = negated ? AnimatorConditionMode::IfNot : AnimatorConditionMode::If;
    return condition;
}

// Checks that the mode suits the parameter's type, for both the text and the object form. The
// parameter index must already be valid, as ParameterIndex ensures, because it is used here
// without a range check.
void CheckCondition(Reader& reader, const AnimatorController& controller,
                    const AnimatorCondition& condition) {
    const AnimatorParameter& parameter = controller.parameters[static_cast<std::size_t>(condition.parameter)];
    const bool flag =
        parameter.type == AnimatorParameterType::Bool || parameter.type == AnimatorParameterType::Trigger;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            if (!flag) {
                reader.Fail("\"" + parameter.name + "\" is a number: compare it with >, <, == or !=");
            }
            break;
        case AnimatorConditionMode::IfNot:
            // Stricter than the If case: a trigger may be tested for set but not for unset, so
            // "!Kick" is an error when Kick is a trigger.
            if (parameter.type != AnimatorParameterType::Bool) {
                reader.Fail("only a bool can be tested for not set; \"" + parameter.name + "\" is not one");
            }
            break;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            if (flag) {
                reader.Fail("\"" + parameter.name + "\" is not a number");
            }
            break;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            // Floats are limited to > and <, so "SpeedFactor == 1" is rejected for a float
            // parameter, while "Count == 2" passes for an int.
            if (parameter.type != AnimatorParameterType::Int) {
                reader.Fail("only an int can be compared with == or !=; \"" + parameter.name +
                            "\" is not one");
            }
            break;
    }
}

AnimatorTransition ReadTransition(Reader& reader, const Json& entry, const AnimatorController& controller,
                                  bool fromAnyState) {
    // canTransitionToSelf is an accepted key only in the anyState list. In a state's own
    // transitions it counts as an unknown key, so the shared read further down finds nothing there
    // and the member keeps its initial value.
    if (fromAnyState) {
        reader.ExpectObject(entry, {"to", "when", "exitTime", "duration", "offset", "canTransitionToSelf"});
    } else {
        reader.ExpectObject(entry, {"to", "when", "exitTime", "duration", "offset"});
    }
    AnimatorTransition transition;
    reader.Required(entry, "to", [&](const Json& v) {
        transition.destination = StateIndex(reader, controller, reader.Text(v));
    });
    reader.Optional(entry, "exitTime", [&](const Json& v) {
        // The presence of the key is what switches the exit time on, so an explicit "exitTime": 0
        // still counts as having one.
        transition.hasExitTime = true;
        transition.exitTime = reader.NotNegative(v);
    });
    reader.Optional(entry, "duration", [&](const Json& v) { transition.duration = reader.NotNegative(v); });
    reader.Optional(entry, "offset", [&](const Json& v) { transition.offset = reader.NotNegative(v); });
    reader.Optional(entry, "canTransitionToSelf",
                    [&](const Json& v) { transition.canTransitionToSelf = reader.Bool(v); });
    reader.Optional(entry, "when", [&](const Json& when) {
        reader.ExpectArray(when);
        for (std::size_t i = 0; i < when.size(); ++i) {
            reader.AtIndex(i, [&] {
                AnimatorCondition condition;
                if (when[i].is_string()) {
                    condition = ConditionFromText(reader, controller, when[i].get<std::string>());
                } else {
                    reader.ExpectObject(when[i], {"parameter", "mode", "threshold"});
                    reader.Required(when[i], "parameter", [&](const Json& v) {
                        condition.parameter = ParameterIndex(reader, controller, reader.Text(v));
                    });
                    reader.Optional(when[i], "mode", [&](const Json& v) {
                        condition.mode = ModeNamed(reader, reader.Text(v));
                    });
                    reader.Optional(when[i], "threshold",
                                    [&](const Json& v) { condition.threshold = reader.Number(v); });
                }
                // Runs after the whole condition is read, because it needs both the parameter and
                // the mode.
                CheckCondition(reader, controller, condition);
                transition.conditions.push_back(condition);
            });
        }
    });
    // An empty "when" list is treated like an absent one: without an exit time either, the
    // transition is refused.
    if (!transition.hasExitTime && transition.conditions.empty()) {
        reader.Fail(
            "a transition needs conditions (\"when\") or an exit time, or it would fire on every frame");
    }
    return transition;
}

// Shared by a state's "transitions" and the root's "anyState". The file's order is kept, and
// AtIndex adds the position to the path shown in errors.
std::vector<AnimatorTransition> ReadTransitions(Reader& reader, const Json& list,
                                                const AnimatorController& controller, bool fromAnyState) {
    std::vector<AnimatorTransition> out;
    reader.ExpectArray(list);
    for (std::size_t i = 0; i < list.size(); ++i) {
        reader.AtIndex(i, [&] { out.push_back(ReadTransition(reader, list[i], controller, fromAnyState)); });
    }
    return out;
}

// Field names are not checked here, since the reader does not know which fields a behaviour type
// has. Both the type and the fields are matched later, in Animator::BindBehaviours, where a
// mismatch gives a warning instead of failing the load.
StateBehaviourSetup ReadBehaviour(Reader& reader, const Json& entry) {
    if (!entry.is_object()) {
        reader.Fail("expected an object {\"type\": ..., fields...}");
    }
    StateBehaviourSetup behaviour;
    reader.Required(entry, "type", [&](const Json& v) { behaviour.type = reader.Text(v); });
    for (const auto& item : entry.items()) {
        const std::string& key = item.key();
        const Json& value = item.value();
        if (key == "type") {
            continue;
        }
        reader.AtKey(key, [&] {
            if (value.is_boolean()) {
                behaviour.fields.push_back({key, value.get<bool>()});
            } else if (value.is_number()) {
                // Integers and fractions are both stored as double, so 1 and 1.0 are equivalent;
                // the receiving field's type decides the conversion when the value is written.
                behaviour.fields.push_back({key, value.get<double>()});
            } else if (value.is_string()) {
                behaviour.fields.push_back({key, value.get<std::string>()});
            } else {
                // Null, arrays and nested objects end up here.
                reader.Fail("a behaviour field is a bool, a number or a text");
            }
        });
    }
    return behaviour;
}

void ReadController(Reader& reader, const Json& root, AnimatorController& controller,
                    const AnimationLoader::ClipResolver& clips) {
    reader.ExpectObject(root, {"name", "parameters", "defaultState", "states", "anyState"});
    reader.Optional(root, "name", [&](const Json& v) { controller.name = reader.Text(v); });
    reader.Optional(root, "parameters", [&](const Json& v) { ReadParameters(reader, v, controller); });

    const auto states = root.find("states");
    // Looked up by hand because the list must also be non-empty: Animator::Bind drops a controller
    // that has no states.
    if (states == root.end() || !states->is_array() || states->empty()) {
        reader.Fail("\"states\" must be a list of at least one state");
    }
    // Names first, so transitions may lead to states listed after them.
    for (std::size_t i = 0; i < states->size(); ++i) {
        reader.AtKey("states", [&] {
            reader.AtIndex(i, [&] {
                const Json& entry = (*states)[i];
                reader.ExpectObject(entry,
                                    {"name", "clip", "speed", "speedParameter", "behaviours", "transitions"});
                AnimatorState state;
                reader.Required(entry, "name", [&](const Json& v) {
                    state.name = reader.Text(v);
                    // The state is appended only after this test, so it can't match itself; a hit
                    // means an earlier entry has the same name.
                    if (controller.FindState(state.name) >= 0) {
                        reader.Fail("a second state named \"" + state.name + "\"");
                    }
                });
                state.hash = Animator::StringToHash(state.name);
                controller.states.push_back(std::move(state));
            });
        });
    }
    // The first pass appended exactly one state per entry, so index i means the same state in the
    // JSON list and in controller.states. Nothing is appended during this pass, which keeps the
    // reference to the state valid while its transitions look up other states.
    for (std::size_t i = 0; i < states->size(); ++i) {
        reader.AtKey("states", [&] {
            reader.AtIndex(i, [&] {
                const Json& entry = (*states)[i];
                AnimatorState& state = controller.states[i];
                reader.Optional(entry, "clip", [&](const Json& v) {
                    std::string error;
                    // An empty resolver counts as finding no clip, so a controller that names
                    // clips can't be read without one. The resolver's own message is preferred
                    // when it sets one. A state with no "clip" key is valid and keeps a null clip.
                    state.clip = clips ? clips(reader.Text(v), error) : nullptr;
                    if (!state.clip) {
                        reader.Fail(error.empty() ? "no clip \"" + v.get<std::string>() + "\"" : error);
                    }
                });
                reader.Optional(entry, "speed", [&](const Json& v) { state.speed = reader.NotNegative(v); });
                reader.Optional(entry, "speedParameter", [&](const Json& v) {
                    state.speedParameter = ParameterIndex(reader, controller, reader.Text(v));
                    // The index was just resolved by ParameterIndex, so the lookup is in range.
                    // Int parameters are refused as well as flags.
                    if (controller.parameters[static_cast<std::size_t>(state.speedParameter)].type !=
                        AnimatorParameterType::Float) {
                        reader.Fail("a speed parameter must be a float");
                    }
                });
                reader.Optional(entry, "behaviours", [&](const Json& list) {
                    reader.ExpectArray(list);
                    for (std::size_t b = 0; b < list.size(); ++b) {
                        reader.AtIndex(b,
                                       [&] { state.behaviours.push_back(ReadBehaviour(reader, list[b])); });
                    }
                });
                reader.Optional(entry, "transitions", [&](const Json& list) {
                    state.transitions = ReadTransitions(reader, list, controller, false);
                });
            });
        });
    }
    reader.Optional(root, "anyState", [&](const Json& list) {
        controller.anyStateTransitions = ReadTransitions(reader, list, controller, true);
    });
    // Resolved last because the states must exist by name. Without the key, defaultState keeps its
    // initial value, and Animator::Bind clamps it into range.
    reader.Optional(root, "defaultState", [&](const Json& v) {
        controller.defaultState = StateIndex(reader, controller, reader.Text(v));
    });
}

}  // namespace

AnimationLoadResult<AnimatorController> AnimationLoader::ParseController(std::string_view text,
                                                                         std::string_view source,
                                                                         std::string_view defaultName,
                                                                         const ClipResolver& clips) {
    // Only ParseError becomes an error result; other exceptions pass on to the caller. A
    // controller that was partly filled when the error struck is discarded, so callers get a
    // complete one or null.
    try {
        const Json root = anim_json::ParseJson(text, source);
        auto controller = std::make_shared<AnimatorController>();
        // Set before reading so that a "name" in the text can replace it.
        controller->name = std::string(defaultName);
        Reader reader(source);
        ReadController(reader, root, *controller, clips);
        return {std::move(controller), {}};
    } catch (const anim_json::ParseError& error) {
        return {nullptr, error.message};
    }
}

}  // namespace engine
