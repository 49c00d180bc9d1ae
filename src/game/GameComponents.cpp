/*
 * Binds component classes of the game to text names in the engine's registry, which is how a name
 * read from a scene file leads to a C++ type. It keeps no state of its own; the one effect is on
 * the registry passed in.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Arena.h"
#include "game/ArenaWithStaticEnvironment.h"
#include "game/Config.h"
#include "game/CoreGameEntrance.h"
#include "game/CoreGameExit.h"
#include "game/CoreGameLoop.h"
#include "game/Fence.h"
#include "game/FenceRotator.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"
#include "game/Revival.h"
#include "game/SaveNotice.h"
#include "game/Startup.h"
#include "game/Water.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The template argument and the constant have to come from the same class: a mixed pair would
    // still compile, but would tie one component's name to another's type. The constant is a
    // string_view in classes such as LevelSelector, and that does not convert to std::string
    // implicitly, hence the explicit copy.
    registry.Register<Startup>(std::string(Startup::kTypeName));
    registry.Register<LevelSelector>(std::string(LevelSelector::kTypeName));
    registry.Register<Profile>(std::string(Profile::kTypeName));
    registry.Register<Config>(std::string(Config::kTypeName));
    registry.Register<Fence>(std::string(Fence::kTypeName));
    registry.Register<CoreGameEntrance>(std::string(CoreGameEntrance::kTypeName));
    registry.Register<CoreGameLoop>(std::string(CoreGameLoop::kTypeName));
    registry.Register<CoreGameExit>(std::string(CoreGameExit::kTypeName));
    registry.Register<Revival>(std::string(Revival::kTypeName));
    registry.Register<Arena>(std::string(Arena::kTypeName));
    registry.Register<ArenaWithStaticEnvironment>(std::string(ArenaWithStaticEnvironment::kTypeName));
    registry.Register<FenceRotator>(std::string(FenceRotator::kTypeName));
    registry.Register<Water>(std::string(Water::kTypeName));
    registry.Register<SaveNotice>(std::string(SaveNotice::kTypeName));
}

}  // namespace game
