#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

/// Marks a fence collider (its object carries the tag "Fence"). The character state machine asks it
/// how hard a bot that touches it is pushed back.
class Fence : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Fence";

    /// `fencePushForce` of the shared settings, read at each call so a reloaded asset takes effect.
    float pushForce() const;

    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace game
