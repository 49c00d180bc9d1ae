#pragma once

#include <memory>

#include "characters/KickTarget.h"
#include "engine/core/Component.h"

namespace characters {

/// Decides whom a moving character kicks (the player's targeting, a bot's brain). Asked every frame of Move.
class CharacterKick : public engine::Component {
public:
    /// The target to kick now, or null.
    virtual std::shared_ptr<KickTarget> FindTarget() = 0;
};

}  // namespace characters
