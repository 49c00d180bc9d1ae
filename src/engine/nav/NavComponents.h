#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the walkable area's components under their scene-file names.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace engine
