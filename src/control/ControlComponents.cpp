/*
 * Fills the component registry with the control types, pairing each C++ type with the text name it
 * is registered under.
 */
#include "control/ControlComponents.h"

#include <string>

#include "control/BotCharacterInput.h"
#include "control/BotCharacterKick.h"
#include "control/BotPursueBehavior.h"
#include "control/BotWanderingBehavior.h"
#include "control/BotsSpawner.h"
#include "control/BotsTargetsProvider.h"
#include "control/FlagsProvider.h"
#include "control/SpawnPoint.h"
#include "control/TouchHandler.h"
#include "control/UserCharacterInput.h"
#include "control/UserCharacterKick.h"
#include "engine/core/ComponentRegistry.h"

namespace control {

// A component type added to this folder needs its own line here, or this function leaves it
// without an entry in the registry.
void RegisterControlComponents(engine::ComponentRegistry& registry) {
    registry.Register<TouchHandler>(std::string(TouchHandler::kTypeName));
    registry.Register<UserCharacterInput>(std::string(UserCharacterInput::kTypeName));
    registry.Register<UserCharacterKick>(std::string(UserCharacterKick::kTypeName));
    registry.Register<BotCharacterInput>(std::string(BotCharacterInput::kTypeName));
    registry.Register<BotCharacterKick>(std::string(BotCharacterKick::kTypeName));
    // kTypeName is a string_view, which does not turn into a std::string by itself, hence the
    // explicit conversion. typeName() returns the same constant, so the registered and the
    // reported name agree.
    registry.Register<BotPursueBehavior>(std::string(BotPursueBehavior::kTypeName));
    registry.Register<BotWanderingBehavior>(std::string(BotWanderingBehavior::kTypeName));
    registry.Register<BotsSpawner>(std::string(BotsSpawner::kTypeName));
    registry.Register<BotsTargetsProvider>(std::string(BotsTargetsProvider::kTypeName));
    registry.Register<FlagsProvider>(std::string(FlagsProvider::kTypeName));
    registry.Register<SpawnPoint>(std::string(SpawnPoint::kTypeName));
}

}  // namespace control
