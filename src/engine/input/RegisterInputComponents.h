#pragma once

namespace engine {

class ComponentRegistry;

/// Input has no scene components of its own (the game's pointer readers live in the game); kept so
/// that every module registers the same way.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
