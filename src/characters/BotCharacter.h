#pragma once

#include <string_view>

#include "characters/Character.h"

namespace characters {

/// A computer-driven fighter: its crown shows at once, it has no fire kick.
class BotCharacter : public Character {
public:
    static constexpr std::string_view kTypeName = "BotCharacter";

    /// The leader's crown above the bot.
    engine::Ref<engine::Object> crown;

    bool fireKickActivated() const override { return false; }
    /// `immediately` is ignored: a bot's crown never waits.
    void ShowCrown(bool show, bool immediately) override;
    bool isCrownVisible() const override;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
