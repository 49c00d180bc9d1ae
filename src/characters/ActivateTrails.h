#pragma once

#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"

namespace characters {

/// On states of the character's animation controller: entering the state switches both leg trails on
/// (`OnOff` true) or off.
class ActivateTrails : public engine::StateMachineBehaviour {
public:
    static constexpr std::string_view kTypeName = "ActivateTrails";

    bool OnOff = true;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace characters
