#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"

namespace game {
class GameSettings;
}

namespace characters {

/// One footprint of a character's ring: placed on the floor under a foot, shown for
/// `stepsLifeTimeDuration`, faded out over `stepsDisappearDuration`, then hidden until the ring comes
/// back to it. Sits on an object with a mesh renderer whose material the fade changes.
class Step : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Step";
    /// A fresh footprint: black at 10 % opacity.
    static constexpr engine::Vec4 kFreshColor{0.0f, 0.0f, 0.0f, 0.1f};

    engine::Ref<engine::MeshRenderer> renderer;
    /// The running fade; inactive while the footprint waits or is hidden.
    engine::Tween fadeTween;

    /// Places the footprint at a world point and rotation, leaves the character's hierarchy, shows it and
    /// starts its wait and fade. An earlier wait or fade of this footprint keeps running.
    void ShowAt(const engine::Vec3& position, const engine::Quat& rotation);

    /// The alpha of the footprint's material, 0 without a renderer.
    float alpha() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine FadeOutAfterLifetime();
    void SetAlpha(float alpha);
    void Hide();

    const game::GameSettings* settings = nullptr;
};

}  // namespace characters
