#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// On the water's trigger volume: whatever falls in gets a splash at its x and z, lying flat on the
/// surface. Each prepared splash serves once.
class Water : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Water";
    static constexpr float kSplashLifetimeSeconds = 3.0f;

    /// Prepared splash effects, inactive until used.
    std::vector<engine::Ref<engine::Object>> waterSplashes;
    int splashesUsed = 0;

    void OnTriggerEnter(engine::Collider& other) override;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    engine::Routine DestroyLater(engine::Ref<engine::Object> splash);
};

}  // namespace game
