#pragma once

#include <memory>
#include <string_view>

#include "characters/CharacterKick.h"

namespace characters {
class CharacterEyes;
class CharacterPhysics;
}  // namespace characters
namespace game {
class GameSettings;
}

namespace control {

/// A bot's kick, on two cool-downs that count Move-activity frames only: a touched knocked-down character
/// first, else a standing character in the field of view within `maxKickDistance`.
class BotCharacterKick : public characters::CharacterKick {
public:
    static constexpr std::string_view kTypeName = "BotCharacterKick";

    // On the same object.
    characters::CharacterEyes* eyes = nullptr;
    characters::CharacterPhysics* characterPhysics = nullptr;
    /// Seconds counted toward the next kick at a standing target.
    float kickTimer = 0.0f;
    /// Seconds counted toward the next kick at a touched knocked-down target.
    float bottomKickTimer = 0.0f;
    /// A knocked-down character touched by the bot, to be kicked on the next Move frame.
    std::shared_ptr<characters::KickTarget> contactTarget;
    const game::GameSettings* gameSettings = nullptr;

    std::shared_ptr<characters::KickTarget> FindTarget() override;
    /// Remembers a touched knocked-down character once the bottom-kick cool-down allows.
    void CheckBottomKickContact(const engine::Collision& collision);

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override { CheckBottomKickContact(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { CheckBottomKickContact(collision); }
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    const game::GameSettings& settings() const;
};

}  // namespace control
