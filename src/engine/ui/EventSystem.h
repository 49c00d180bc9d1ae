#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class World;

/// The scene's settings for routing the pointer to the user interface (the UI system does the
/// routing). Game code reads the drag threshold through `DragThresholdOf`.
class EventSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "EventSystem";
    static constexpr int kDefaultDragThreshold = 10;

    /// Pixels a held pointer must move from where it went down before it counts as a drag.
    int dragThreshold = kDefaultDragThreshold;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// The threshold of the first active event system in the world, else the default of 10 pixels.
    static int DragThresholdOf(const World& world);
};

}  // namespace engine
