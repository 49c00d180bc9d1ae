#pragma once

#include "engine/core/Ref.h"

namespace game {

class CoreGameLoop;

/// Made when the player's character falls and a revive may follow: keeps the player's place at the
/// moment of the fall, which bots falling during the offer do not change.
class UserFallContext {
public:
    UserFallContext(CoreGameLoop& loop, int place);

    int place() const { return place_; }
    /// The revival's answer.
    void OnReviveResult(bool revived);

private:
    engine::Ref<CoreGameLoop> loop_;
    int place_;
};

}  // namespace game
