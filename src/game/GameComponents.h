#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

/// Registers the components of the game folder by the names that scene files use.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
