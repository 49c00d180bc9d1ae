#pragma once

#include "engine/core/FieldVisitor.h"

namespace game {

/// One phase of a fence rotation: a rest, then a turn about the object's own vertical axis.
struct RotationStep {
    /// Seconds of rest before the turn.
    float delay = 3.0f;
    /// Seconds of turning.
    float duration = 1.0f;
    /// Degrees per second; the sign gives the direction.
    float speed = 5.0f;

    void Fields(engine::FieldVisitor& v) {
        v.Field("delay", delay);
        v.Field("duration", duration);
        v.Field("speed", speed);
    }
};

}  // namespace game
