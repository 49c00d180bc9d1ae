#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/Object.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& visitor) {
    visitor.Field("alpha", alpha);
    visitor.Field("interactable", interactable);
    visitor.Field("blocksRaycasts", blocksRaycasts);
    visitor.Field("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Combine(const State& above) const {
    const State base = ignoreParentGroups ? State{} : above;
    return {base.alpha * math::Clamp01(alpha), base.interactable && interactable,
            base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::StateAt(const Object& object) {
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const CanvasGroup* g = t->object().GetComponent<CanvasGroup>();
        if (g != nullptr && g->enabled()) {
            groups.push_back(g);
            if (g->ignoreParentGroups)
                break;
        }
    }
    State s;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        s = (*it)->Combine(s);
    return s;
}

}  // namespace engine
