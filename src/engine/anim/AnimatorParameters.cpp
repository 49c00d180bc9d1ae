/*
 * Reads and writes the animator's own parameter values. Every getter and setter goes through
 * `Parameter`, which turns a hash into an index after checking the type; that index is valid both
 * in the controller's `parameters` and in `values_`. Writes take effect at once, so a value set by
 * an event receiver is seen by the next transition check of the same advance.
 */
#include "engine/anim/Animator.h"

#include <string>

#include "engine/core/Object.h"

namespace engine {
namespace {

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
    // Reached only by a value that is none of the enumerators.
    return "?";
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Parameters

int Animator::Parameter(int hash, AnimatorParameterType type, bool trigger) const {
    // Without a controller calls are ignored silently, not logged.
    if (!controller_) {
        return -1;
    }
    const int index = controller_->FindParameterByHash(hash);
    if (index < 0) {
        // The hash serves as key because the name it was made from is not known here.
        WarnOnce("parameter:" + std::to_string(hash),
                 "Animator on \"" + object().name() + "\": no parameter with hash " + std::to_string(hash) +
                     " in \"" + controller_->name + "\"");
        return -1;
    }
    const AnimatorParameterType actual = controller_->parameters[static_cast<std::size_t>(index)].type;
    // No conversion between types: `GetFloat` on an int parameter gives 0, and `SetBool` on a
    // trigger is refused.
    const bool matches = actual == type || (trigger && actual == AnimatorParameterType::Trigger);
    if (!matches) {
        const std::string& name = controller_->parameters[static_cast<std::size_t>(index)].name;
        // Keyed by parameter name alone, so a second misuse of the same parameter as yet another
        // type is not logged.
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
        // `StartTransition` clears this when a transition with a condition on the trigger starts.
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

// Logs nothing, so it can be used to ask before setting a parameter that may not exist.
bool Animator::HasParameter(int hash) const {
    return controller_ && controller_->FindParameterByHash(hash) >= 0;
}

}  // namespace engine
