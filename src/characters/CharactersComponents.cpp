/*
 * Fills the two engine registries with the character types, each under the name its own class
 * declares. Components and animation-state behaviours go through separate functions because they
 * belong to separate registries. The calls do not use each other's results.
 */
#include "characters/CharactersComponents.h"

#include "characters/ActivateTrails.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterAppearance.h"
#include "characters/CharacterEyes.h"
#include "characters/CharacterName.h"
#include "characters/CharacterPhysics.h"
#include "characters/CharacterTrail.h"
#include "characters/Collider_OnOff.h"
#include "characters/FireIndicator.h"
#include "characters/GlowEffect.h"
#include "characters/Grave.h"
#include "characters/GroundDisc.h"
#include "characters/Indicator_Chk.h"
#include "characters/Step.h"
#include "characters/Test.h"
#include "characters/UserCharacter.h"
#include "characters/UserSpawner.h"
#include "characters/WakeUpBlend.h"
#include "characters/kickLeg.h"
#include "engine/anim/StateBehaviourRegistry.h"
#include "engine/core/ComponentRegistry.h"

namespace characters {

// A new component needs its include above and a line here. The template argument and the kTypeName
// must name the same class: a mixed pair would still compile, and would register one type under
// the other's name.
void RegisterCharactersComponents(engine::ComponentRegistry& registry) {
    // The names are string_view constants, and a std::string is built from a string_view only by
    // explicit conversion, hence the spelled-out constructor.
    registry.Register<CharacterPhysics>(std::string(CharacterPhysics::kTypeName));
    registry.Register<BotCharacter>(std::string(BotCharacter::kTypeName));
    registry.Register<CharacterAnimationsEvents>(std::string(CharacterAnimationsEvents::kTypeName));
    registry.Register<kickLeg>(std::string(kickLeg::kTypeName));
    registry.Register<CharacterAppearance>(std::string(CharacterAppearance::kTypeName));
    registry.Register<CharacterEyes>(std::string(CharacterEyes::kTypeName));
    registry.Register<GlowEffect>(std::string(GlowEffect::kTypeName));
    registry.Register<Step>(std::string(Step::kTypeName));
    registry.Register<Test>(std::string(Test::kTypeName));
    registry.Register<UserCharacter>(std::string(UserCharacter::kTypeName));
    registry.Register<FireIndicator>(std::string(FireIndicator::kTypeName));
    registry.Register<UserSpawner>(std::string(UserSpawner::kTypeName));
    registry.Register<CharacterName>(std::string(CharacterName::kTypeName));
    registry.Register<CharacterTrail>(std::string(CharacterTrail::kTypeName));
    registry.Register<Grave>(std::string(Grave::kTypeName));
    registry.Register<GroundDisc>(std::string(GroundDisc::kTypeName));
    registry.Register<WakeUpBlend>(std::string(WakeUpBlend::kTypeName));
}

// Types such as Collider_OnOff and Indicator_Chk derive from StateMachineBehaviour and not from
// Component, so they are registered here and not above.
void RegisterCharactersBehaviours(engine::StateBehaviourRegistry& registry) {
    registry.Register<Collider_OnOff>(std::string(Collider_OnOff::kTypeName));
    registry.Register<ActivateTrails>(std::string(ActivateTrails::kTypeName));
    registry.Register<Indicator_Chk>(std::string(Indicator_Chk::kTypeName));
}

}  // namespace characters
