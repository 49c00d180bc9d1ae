#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayoutResult.h"

namespace engine {

class TextResources;

/// Text in the world that always faces the camera (name labels, score pop-ups), centred on its
/// object's position plus `offset`. Laid out by the world's `TextResources`, inline sprite tags
/// included (`<sprite="flags" index=7> Ana`); without that service nothing is drawn.
class WorldText : public Component {
public:
    static constexpr std::string_view kTypeName = "WorldText";
    /// The pixel size the text is laid out at before scaling to `size`.
    static constexpr float kLayoutPixels = 48.0f;

    std::string text;
    Vec4 color{1.0f};
    /// Height of a line, world units.
    float size = 0.4f;
    Vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Outline thickness as a fraction of `size`; 0 for none.
    float outlineWidth = 0.0f;
    /// World-space offset from the object's position.
    Vec3 offset{0.0f};

    /// The text laid out in pixels at `kLayoutPixels`, centred on (0, 0); cached until the text changes.
    /// Null when `resources` is null.
    const TextLayoutResult* Layout(const TextResources* resources);

    void Fields(FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    TextLayoutResult layout_;
    std::string layoutText_;
    const TextResources* layoutSource_ = nullptr;
};

}  // namespace engine
