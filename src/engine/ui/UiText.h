#pragma once

#include <string>
#include <string_view>

#include "engine/text/TextLayoutResult.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class TextResources;

/// A label: UTF-8 text in the world's font (`TextResources`), aligned in its rectangle, wrapped at its
/// width, with an optional shadow or outline. Inline sprite tags (`<sprite="flags" index=7>`) draw a
/// picture of a sprite sheet, a square the size of a line. Without text resources it draws nothing.
class UiText : public UiGraphic {
public:
    static constexpr std::string_view kTypeName = "UiText";

    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class Effect { None, Shadow, Outline };

    std::string text;
    /// Line height in layout units.
    float fontSize = 32.0f;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    Effect effect = Effect::None;
    /// Its alpha is multiplied by the label's.
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    /// Layout units, y up: (1, −1) puts a shadow right and below.
    Vec2 effectDistance{1.0f, -1.0f};

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    void SetText(std::string value) { text = std::move(value); }

    /// The style for drawing at `pixelsPerUnit` under groups of opacity `groupAlpha`.
    TextStyle StyleAt(float pixelsPerUnit, float groupAlpha = 1.0f) const;
    /// The size of the text in layout units, wrapped at `wrapWidth` units when above 0; zero without
    /// text resources in the world.
    Vec2 PreferredSize(float wrapWidth = 0.0f) const;
    /// The text laid out in `frame`: screen pixels relative to the top-left corner of the frame's
    /// screen rectangle, y down. Empty without `resources`.
    TextLayoutResult LayoutIn(const UiFrame& frame, const TextResources* resources,
                              float groupAlpha = 1.0f) const;

    void Draw(const UiFrame& frame, const UiDrawContext& context) const override;

private:
    /// The text laid out in `frame` at full opacity, kept until its text, style, box or font change.
    const TextLayoutResult& CachedLayout(const UiFrame& frame, const TextResources* resources) const;

    struct LaidOut {
        TextLayoutResult result;
        std::string text;
        TextStyle style;
        Vec2 box{0.0f, 0.0f};
        const TextResources* resources = nullptr;
        bool valid = false;
    };
    mutable LaidOut laidOut_;
};

}  // namespace engine
