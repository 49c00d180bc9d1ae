#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

/// A control that reports a click: `onClick` for code, then the scene's bound operations.
class UiButton : public UiSelectable {
public:
    static constexpr std::string_view kTypeName = "UiButton";

    Event<> onClick;
    /// Operations bound in the scene, run after `onClick`'s handlers (saved as "onClick").
    std::vector<UiCall> onClickCalls;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// Clicks the button as the pointer would: nothing happens when it is not interactable.
    /// Returns whether it clicked.
    bool Click();
    void OnPointerClick() override { Click(); }
};

}  // namespace engine
