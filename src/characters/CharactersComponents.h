#pragma once

namespace engine {
class ComponentRegistry;
class StateBehaviourRegistry;
}  // namespace engine

namespace characters {

/// Registers every component type of the characters under its class name.
void RegisterCharactersComponents(engine::ComponentRegistry& registry);
/// Registers the animation-state behaviours of the character model's controller.
void RegisterCharactersBehaviours(engine::StateBehaviourRegistry& registry);

}  // namespace characters
