#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace screens {

/// Base of every full-screen panel. A screen shows and hides through the control group on its own
/// object and never deactivates itself, so a hidden screen keeps its state, routines and tweens.
class GuiScreen : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GuiScreen";

    /// Whether the screen opens by itself when its scene begins.
    bool visibleAtGameStartup = false;

    /// Full opacity, blocks the pointer, interactable. Does nothing without a control group.
    void Open();
    /// Transparent, lets the pointer through, not interactable. Does nothing without a control group.
    void Close();
    /// Whether the control group is showing the screen (false without one).
    bool isOpen() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    /// Runs once when the screen begins: after the first Close, or before the first Open.
    virtual void Initialize() {}

    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::CanvasGroup> controlGroup_;
};

}  // namespace screens
