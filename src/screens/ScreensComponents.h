#pragma once

namespace engine {
class ComponentRegistry;
}

namespace screens {

/// Registers every component type of the screens by its class name.
void RegisterScreensComponents(engine::ComponentRegistry& registry);

}  // namespace screens
