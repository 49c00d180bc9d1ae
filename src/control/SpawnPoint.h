#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace control {

/// Marks a place where a bot may start (the player's revival uses the same markers).
class SpawnPoint : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SpawnPoint";

    /// The world position of the marker's object.
    engine::Vec3 position() const;

    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace control
