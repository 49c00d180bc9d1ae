#pragma once

#include <vector>

#include "ads/orbello/OrbServiceDefinition.h"
#include "engine/core/FieldVisitor.h"

namespace Orbello {

/// The answer to a session start: the endpoints of the SDK services for this session.
struct OrbSessionSettings {
    std::vector<OrbServiceDefinition> services;

    void Fields(engine::FieldVisitor& v) { v.Field("services", services); }
};

}  // namespace Orbello
