#pragma once

#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"

namespace characters {

/// On the kick states of the character's animation controller: the kicking leg's collider is on exactly
/// while such a state plays, whatever makes the controller leave it.
class Collider_OnOff : public engine::StateMachineBehaviour {
public:
    static constexpr std::string_view kTypeName = "Collider_OnOff";

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace characters
