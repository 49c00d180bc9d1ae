#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UiCall.h"

namespace Orbello {

/// An event of a view: handlers added in code, then the operations that the scene binds to it.
struct OrbEvent {
    engine::Event<> handlers;
    std::vector<engine::UiCall> calls;

    void Raise() const {
        handlers.Raise();
        for (const engine::UiCall& call : calls)
            call.Invoke();
    }
};

}  // namespace Orbello
