/*
 * Turns a list of scale steps into one tween sequence bound to the target object, or applies the
 * end state directly when the world has no tween system.
 */
#include "screens/ScalePopUp.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace screens {

void PlayScalePopUp(engine::World& world, engine::Object& target, std::span<const ScaleStep> steps,
                    float delay, std::function<void()> onComplete) {
    target.SetActive(true);
    target.transform().SetLocalScale(engine::Vec3(0.0f));
    auto* tweens = world.FindSystem<engine::TweenSystem>();
    if (tweens == nullptr) {
        // With steps ending in 1.05 and 1 the target lands on 1; an empty list leaves it at scale
        // 0, and the completion still runs.
        if (!steps.empty())
            target.transform().SetLocalScale(engine::Vec3(steps.back().scale));
        if (onComplete)
            onComplete();
        return;
    }
    engine::Sequence sequence = tweens->CreateSequence();
    sequence.SetTarget(&target);
    if (delay > 0.0f)
        sequence.SetDelay(delay);
    for (const ScaleStep& step : steps)
        sequence.Append(tweens->Scale(target.transform(), step.scale, step.seconds));
    sequence.OnComplete(std::move(onComplete));
}

}  // namespace screens
