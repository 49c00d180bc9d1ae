#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the physics components under their scene-file names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
