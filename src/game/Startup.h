#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "game/LevelSelector.h"

namespace game {

/// The boot scene's component: switches the runtime's log off and has the level selector load the
/// current level.
class Startup : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Startup";

    engine::Ref<LevelSelector> selector;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
