#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/Config.h"
#include "game/Fence.h"
#include "game/LevelSelector.h"
#include "game/Profile.h"
#include "game/Startup.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<Startup>(std::string(Startup::kTypeName));
    registry.Register<LevelSelector>(std::string(LevelSelector::kTypeName));
    registry.Register<Profile>(std::string(Profile::kTypeName));
    registry.Register<Config>(std::string(Config::kTypeName));
    registry.Register<Fence>(std::string(Fence::kTypeName));
}

}  // namespace game
