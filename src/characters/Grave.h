#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace characters {

/// A solid arena prop that takes a bot out of the level as soon as the bot's body touches it, fallen or
/// not. The player's character and everything else are left alone.
class Grave : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Grave";

    void OnCollisionEnter(const engine::Collision& collision) override;

    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
