#pragma once

#include <string>
#include <string_view>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Ref.h"

namespace characters {

class CharacterAnimationsEvents;

/// On states of the character's animation controller: entering the state shows (`OnOff` 1) or hides
/// (any other value) the model's "Indicator" child and stores `OnOff` as the indicator's state. Once a
/// state with `OnOff` of 0 or less was entered the indicator stays as it is for the rest of the scene.
class Indicator_Chk : public engine::StateMachineBehaviour {
public:
    static constexpr std::string_view kTypeName = "Indicator_Chk";
    /// The child looked up, whatever `IndicatorName` says.
    static constexpr std::string_view kIndicatorChild = "Indicator";

    int OnOff = 0;
    /// Kept for the controller files; the lookup always uses "Indicator".
    std::string IndicatorName = "Indicator";
    /// The relay of the character whose state was entered last.
    engine::Ref<CharacterAnimationsEvents> ca;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
    void Fields(engine::FieldVisitor& visitor) override;
};

}  // namespace characters
