/*
 * Leaves the registry untouched, as there is nothing to register.
 */
#include "engine/input/RegisterInputComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterInputComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace engine
