#pragma once

namespace engine {
class ComponentRegistry;
}

namespace control {

/// Registers every component of the control folder by its class name.
void RegisterControlComponents(engine::ComponentRegistry& registry);

}  // namespace control
