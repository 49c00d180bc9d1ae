#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"

namespace Orbello {

/// One SDK service of a session, as the session start answer lists it.
struct OrbServiceDefinition {
    /// The service's name ("crosspromo"); a service component finds its entry by it.
    std::string id;
    /// The base address of the service; request paths are appended to it directly.
    std::string url;
    /// The functions key of the service, sent as "x-functions-key".
    std::string key;

    void Fields(engine::FieldVisitor& v) {
        v.Field("id", id);
        v.Field("url", url);
        v.Field("key", key);
    }
};

}  // namespace Orbello
