#pragma once

namespace engine {

class ComponentRegistry;

/// Registers the user-interface components under their type names ("UiRect", "Canvas", ...).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
