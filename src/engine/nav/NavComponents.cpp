/*
 * Makes `NavPathFinder` known to the given registry under the type's own `kTypeName`.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavPathFinder.h"

namespace engine {

void RegisterNavComponents(ComponentRegistry& registry) {
    registry.Register<NavPathFinder>(std::string(NavPathFinder::kTypeName));
}

}  // namespace engine
