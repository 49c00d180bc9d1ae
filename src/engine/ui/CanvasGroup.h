#pragma once

#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

class Object;

/// Opacity, pointer blocking and interactivity for everything beneath this object. Groups combine
/// down the hierarchy (alphas multiply, the flags must all be on) unless one ignores its parents.
/// A group at alpha 0 with blocking and interactivity off is a closed screen: it shows nothing and
/// takes no clicks, while its objects stay active.
class CanvasGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// Shows or hides the group at once. `takesInput`: while shown it catches taps and its controls work;
    /// otherwise taps go on to whatever lies below (a notice or a banner strip). Hidden, it never does.
    void SetShown(bool shown, bool takesInput);

    /// What the groups on `object` and above it allow together.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// Combines `above` with this group's own settings.
    State Combine(const State& above) const;
    static State StateAt(const Object& object);

    /// `StateAt` for many objects in one pass (the tint pass): each object up the hierarchy is looked at
    /// once however many controls lie beneath it. Holds while no group or parent changes; `Clear` between.
    class StateCache {
    public:
        State At(const Object& object);
        void Clear() { known_.clear(); }

    private:
        std::unordered_map<const Object*, State> known_;
    };

private:
    /// The state at `object` given `above(parent)`, the state at its parent.
    template <class Above>
    static State StateFrom(const Object& object, Above&& above);
};

}  // namespace engine
