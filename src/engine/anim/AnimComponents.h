#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the animation components under their scene-file names.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
