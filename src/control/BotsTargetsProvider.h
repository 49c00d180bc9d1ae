#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace characters {
class Character;
class UserCharacter;
}  // namespace characters

namespace control {

/// The one place the bots draw a character to chase from: the bots still in play and, after a grace
/// period from the level's first request (or at once when too few bots stand), the player's character.
class BotsTargetsProvider : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BotsTargetsProvider";

    /// The player's character; the scene's when left empty.
    engine::Ref<characters::UserCharacter> userCharacter;
    /// Seconds after the first request before the player's character is an ordinary candidate.
    float userAttackCooldown = 5.0f;
    /// The bots still in play; shrinks at each request, never grows after creation.
    std::vector<engine::Ref<characters::Character>> targets;
    /// Game time of the level's first request.
    float firstRequestTime = 0.0f;

    /// Another character for the bot on `requester` to chase, or that bot's own `Character` when there is
    /// none (null when the requester has no `Character`).
    characters::Character* SelectRandomFor(const engine::Object& requester);
    /// The bots still in play now, standing or knocked down, the requester included.
    int targetsTotal() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
};

}  // namespace control
