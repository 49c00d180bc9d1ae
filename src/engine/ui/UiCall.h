#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// An operation that a scene binds to a control's event: the operation named `method` of the
/// components of `target` (see `FieldVisitor::Method`).
struct UiCall {
    Ref<Object> target;
    std::string method;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("target", target);
        visitor.Field("method", method);
    }
    /// How many operations ran; 0 when the target is gone or declares no such operation.
    int Invoke() const {
        Object* o = target.get();
        return o != nullptr ? o->SendMessage(method) : 0;
    }
};

}  // namespace engine
