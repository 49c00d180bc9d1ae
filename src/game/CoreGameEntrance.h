#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "game/CoreGameLoop.h"

namespace characters {
class UserCharacter;
}
namespace control {
class BotsSpawner;
}
namespace screens {
class TutorialScreen;
}

namespace game {

/// Starts a level's match when the player presses play: shows the player's name, brings the bots in
/// and runs the three-two-one countdown, after which the fight begins.
class CoreGameEntrance : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CoreGameEntrance";

    engine::Ref<screens::TutorialScreen> tutorialScreen;
    engine::Ref<CoreGameLoop> gameLoop;
    engine::Ref<characters::UserCharacter> userCharacter;
    engine::Ref<control::BotsSpawner> botsSpawner;

    /// Bound to the home screen's play button. A second press in the same level is ignored, so the
    /// bots are not spawned twice.
    void RunCoreGame();

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void OnTutorialClosed();

    bool started_ = false;
};

}  // namespace game
