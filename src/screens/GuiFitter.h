#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace screens {

/// Lets very tall screens (more than twice as tall as wide) lean towards matching the reference height,
/// so the layout made for 9:16 does not shrink into a thin band.
class GuiFitter : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GuiFitter";
    static constexpr float kTallRatio = 0.5f;
    static constexpr float kTallMatch = 0.6f;

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
};

}  // namespace screens
