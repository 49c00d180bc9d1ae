/*
 * Works out the opacity and input flags in force at an object by walking up its parents and
 * combining each enabled group on the way back down. The plain and the cached lookup share this
 * walk and differ only in how they ask for the parent's state.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("alpha", alpha);
    visitor.Field("interactable", interactable);
    visitor.Field("blocksRaycasts", blocksRaycasts);
    visitor.Field("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::SetShown(bool shown, bool takesInput) {
    alpha = shown ? 1.0f : 0.0f;
    blocksRaycasts = shown && takesInput;
    interactable = shown && takesInput;
}

CanvasGroup::State CanvasGroup::Combine(const State& above) const {
    const State base = ignoreParentGroups ? State{} : above;
    // Alpha is clamped before multiplying, so 0.5 under 0.5 gives 0.25 and a value of 3 counts as
    // 1.
    return {base.alpha * math::Clamp01(alpha), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

template <class Above>
CanvasGroup::State CanvasGroup::StateFrom(const Object& object, Above&& above) {
    const CanvasGroup* g = object.GetComponent<CanvasGroup>();
    const bool counts = g != nullptr && g->enabled();
    // Returns before asking for the parent's state, since Combine would discard it.
    if (counts && g->ignoreParentGroups)
        return g->Combine(State{});
    const Transform* parent = object.transform().parent();
    const State fromAbove = parent != nullptr ? above(parent->object()) : State{};
    return counts ? g->Combine(fromAbove) : fromAbove;
}

CanvasGroup::State CanvasGroup::StateAt(const Object& object) {
    return StateFrom(object, [](const Object& parent) { return StateAt(parent); });
}

CanvasGroup::State CanvasGroup::StateCache::At(const Object& object) {
    if (const auto known = known_.find(&object); known != known_.end())
        return known->second;
    const State state = StateFrom(object, [this](const Object& parent) { return At(parent); });
    // Stored after the recursion, which has already cached every ancestor it visited.
    known_.emplace(&object, state);
    return state;
}

}  // namespace engine
