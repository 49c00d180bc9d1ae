#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiFrame.h"

namespace engine {

/// Base of what a user interface draws (images, labels). A graphic with `raycastTarget` takes the
/// pointer where it lies, for itself and the controls above it in the hierarchy.
class UiGraphic : public Component {
public:
    static constexpr std::string_view kTypeName = "UiGraphic";

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    /// Multiplies `color` when drawn; a control sets it for its pressed and disabled looks. Not saved.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// The colour drawn under control groups of opacity `groupAlpha`.
    Color DrawColor(float groupAlpha) const {
        Color c = color * tint;
        c.a *= groupAlpha;
        return c;
    }
    /// Appends this graphic laid out in `frame`.
    virtual void Draw(const UiFrame& frame, const UiDrawContext& context) const = 0;
};

}  // namespace engine
