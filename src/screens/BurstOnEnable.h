#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace screens {

/// Throws a fresh burst from every particle burst on its object each time the object is shown again
/// (not when the scene first wakes it), clearing what an earlier burst left in the air.
class BurstOnEnable : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "BurstOnEnable";

    std::string_view typeName() const override { return kTypeName; }

protected:
    void OnEnable() override;
};

}  // namespace screens
