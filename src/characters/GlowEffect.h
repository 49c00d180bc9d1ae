#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace characters {

/// Plays a glow on an arena object whenever anything enters its trigger volume, by setting the trigger
/// "Glow" on `glowAnimator`. No filter: every entry sets it again.
class GlowEffect : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GlowEffect";
    static constexpr int glowHash = engine::Animator::StringToHash("Glow");

    engine::Ref<engine::Animator> glowAnimator;

    void OnTriggerEnter(engine::Collider& other) override;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
