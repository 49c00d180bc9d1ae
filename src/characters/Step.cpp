/*
 * Shows a footprint and takes it away again by a routine. `ShowAt` resets colour and place and
 * starts `FadeOutAfterLifetime`, which waits and then hands the fade to a tween that works through
 * `alpha` and `SetAlpha` and ends in `Hide`. The opacity is kept only in the renderer's first
 * material.
 */
#include "characters/Step.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameSettings.h"

namespace characters {

void Step::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("renderer", renderer);
}

void Step::Awake() {
    settings = &game::GameSettings::instanceOrDefaults();
}

void Step::OnDestroy() {
    // The fade's callbacks hold a bare pointer to this component, so the fade has to end with it.
    fadeTween.Kill(false);
    fadeTween = {};
}

void Step::ShowAt(const engine::Vec3& position, const engine::Quat& rotation) {
    // Looked up only while the link is empty; later calls reuse it.
    if (!renderer)
        renderer = engine::Ref<engine::MeshRenderer>(GetComponent<engine::MeshRenderer>());
    if (renderer)
        renderer->SetColor(kFreshColor, 0);
    transform().SetPositionAndRotation(position, rotation);
    // Off the character, so the print stays where the foot was while the character runs on.
    transform().SetParent(nullptr, true);
    object().SetActive(true);
    StartRoutine(FadeOutAfterLifetime());
}

float Step::alpha() const {
    if (!renderer || renderer->materials.empty())
        return 0.0f;
    return renderer->materials.front().color.a;
}

void Step::SetAlpha(float value) {
    if (!renderer)
        return;
    // Keeps the material's own colour and replaces only its opacity.
    engine::Vec4 color = renderer->materials.empty() ? kFreshColor : renderer->materials.front().color;
    color.a = value;
    renderer->SetColor(color, 0);
}

engine::Routine Step::FadeOutAfterLifetime() {
    const game::GameSettings& tuning =
        settings != nullptr ? *settings : game::GameSettings::instanceOrDefaults();
    co_await engine::wait::Seconds{tuning.stepsLifeTimeDuration};
    auto* tweens = world().FindSystem<engine::TweenSystem>();
    if (tweens == nullptr) {
        // Without tweens (bare test worlds) the print still goes away on time, just without easing.
        co_await engine::wait::Seconds{tuning.stepsDisappearDuration};
        Hide();
        co_return;
    }
    // A fresh print goes from an opacity of 0.1 to 0 here, after the lifetime wait.
    fadeTween = tweens->To<float>(
        this, [this] { return alpha(); }, [this](const float& value) { SetAlpha(value); }, 0.0f,
        tuning.stepsDisappearDuration);
    fadeTween.OnComplete([this] { Hide(); });
}

void Step::Hide() {
    object().SetActive(false);
    fadeTween = {};
}

}  // namespace characters
