#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

/// What the saved profile needs of the player's character to dress it: its colour, its nickname and its
/// environment. The character derives from this, so the profile does not depend on the character code.
class DressableCharacter : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Character";

    /// The material of the head and the bag.
    virtual void SetColor(const engine::Material& material) = 0;
    virtual void SetName(const std::string& name) = 0;
    /// "sky", or any other text for the water look.
    virtual void SetEnvironment(const std::string& environment) = 0;
};

}  // namespace game
