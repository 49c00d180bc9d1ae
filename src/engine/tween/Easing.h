#pragma once

#include "engine/tween/Ease.h"

namespace engine {

/// The easing curves' formulas.
class Easing {
public:
    /// The easing every tween uses unless told otherwise.
    static constexpr Ease kDefault = Ease::OutQuad;

    /// The eased progress for `t` in 0..1 (clamped).
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
