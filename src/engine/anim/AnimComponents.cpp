/*
 * Registers Animator under its own type name, copied from the view into a string.
 */
#include "engine/anim/AnimComponents.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>(std::string(Animator::kTypeName));
}

}  // namespace engine
