/*
 * Saves the drag threshold and looks it up for a world, falling back to the default when no event
 * system is found.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/World.h"

namespace engine {

void EventSystem::Fields(FieldVisitor& visitor) {
    visitor.Field("dragThreshold", dragThreshold);
}

int EventSystem::DragThresholdOf(const World& world) {
    const EventSystem* found = world.FindComponent<EventSystem>();
    return found != nullptr ? found->dragThreshold : kDefaultDragThreshold;
}

}  // namespace engine
