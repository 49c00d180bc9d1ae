#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orbello {

/// Registers the publisher SDK's components by the names that scene files use.
void RegisterOrbelloComponents(engine::ComponentRegistry& registry);

}  // namespace Orbello
