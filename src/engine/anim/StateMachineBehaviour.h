#pragma once

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

class Animator;

/// Game code attached to an animation state: told when the state is entered and left. Each animator gets
/// its own instances, made by the `StateBehaviourRegistry` from the type name in the controller, with the
/// fields the controller gives them. Enter comes when a transition into the state begins, exit when the
/// transition out of it ends (at once for a switch without crossfade, the old state's exit first).
class StateMachineBehaviour {
public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = delete;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state) {
        (void)animator;
        (void)state;
    }
    /// The fields that a controller file may set (bool, int, float and text only).
    virtual void Fields(FieldVisitor& visitor) { (void)visitor; }
};

}  // namespace engine
