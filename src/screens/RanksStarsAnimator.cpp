/*
 * Plays one of two star effects on a shared object and runs a callback when it ends. The two Show
 * methods differ only in the trigger; both go through Play and share the single onFinished slot.
 * EffectsFinished empties that slot, runs the callback and hides the object.
 */
#include "screens/RanksStarsAnimator.h"

#include <utility>

#include "engine/core/Time.h"

namespace screens {

void RanksStarsAnimator::ShowRankChangeEffects(std::function<void()> callback) {
    Play(kRankChanged, std::move(callback));
}

void RanksStarsAnimator::ShowRankLevelChangeEffects(std::function<void()> callback) {
    Play(kRankLevelChanged, std::move(callback));
}

void RanksStarsAnimator::Play(int trigger, std::function<void()> callback) {
    onFinished = std::move(callback);
    // The object is hidden between effects, so it is activated before the trigger is set.
    object().SetActive(true);
    if (engine::Animator* a = animator())
        a->SetTrigger(trigger);
}

void RanksStarsAnimator::EffectsFinished() {
    // Taken first: the callback may start the next effect, which keeps its own callback.
    if (std::function<void()> callback = std::exchange(onFinished, nullptr))
        callback();
    if (engine::Animator* a = animator())
        a->Update(time().deltaTime);
    object().SetActive(false);
}

engine::Animator* RanksStarsAnimator::animator() {
    // Looked up on first use, then reused.
    if (!animator_)
        animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    return animator_.get();
}

void RanksStarsAnimator::Fields(engine::FieldVisitor& v) {
    v.Method("EffectsFinished", [this] { EffectsFinished(); });
}

}  // namespace screens
