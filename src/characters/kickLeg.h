#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace characters {

/// Marks the child whose box collider is the character's kicking leg.
class kickLeg : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "kickLeg";
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
