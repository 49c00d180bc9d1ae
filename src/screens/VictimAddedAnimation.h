#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/WorldText.h"

namespace screens {

/// The "+N" that pops up over a character credited with a victim. Its object is inactive while no pop-up
/// runs; while one runs, a new `Show` is ignored.
class VictimAddedAnimation : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "VictimAddedAnimation";
    static constexpr float kDelaySeconds = 0.5f;

    engine::Ref<engine::WorldText> amountLabel;
    engine::Ref<engine::WorldText> amountShadow;

    /// Pops "+amount" up once: 0.5 s at scale 0, then bounces to 1.2, 1, 1.05 and 1 over 0.75 s.
    void Show(int amount);

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    void HideVictimAdded();
};

}  // namespace screens
