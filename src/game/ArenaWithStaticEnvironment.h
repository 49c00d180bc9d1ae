#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/Profile.h"

namespace game {

/// Tells the profile which environment a scene with a fixed look has, as soon as the scene is created,
/// so every component that reads the environment when it starts sees this one.
class ArenaWithStaticEnvironment : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ArenaWithStaticEnvironment";

    std::string environmentId = "water";
    engine::Ref<Profile> profile;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
};

}  // namespace game
