/*
 * Lays a label out in screen pixels, then adds its quads to the draw list, the effect first and
 * the characters over it. The layout is kept in the mutable laidOut_, so drawing an unchanged
 * label costs a comparison rather than a new layout. Group opacity stays out of the kept result
 * and is multiplied in while drawing, so a fading group does not force the text to be laid out
 * again.
 */
#include "engine/ui/UiText.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/World.h"
#include "engine/text/TextResources.h"

namespace engine {

namespace {

// In the order of the Alignment enumerators; the two lists must change together.
constexpr std::array<std::string_view, 9> kAlignments{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<std::string_view, 3> kEffects{"None", "Shadow", "Outline"};

}  // namespace

void UiText::Fields(FieldVisitor& visitor) {
    UiGraphic::Fields(visitor);
    visitor.Field("text", text);
    visitor.Field("fontSize", fontSize);
    visitor.Field("alignment", alignment, kAlignments);
    visitor.Field("wrap", wrap);
    visitor.Field("lineSpacing", lineSpacing);
    visitor.Field("effect", effect, kEffects);
    visitor.Field("effectColor", effectColor);
    visitor.Field("effectDistance", effectDistance);
}

TextStyle UiText::StyleAt(float pixelsPerUnit, float groupAlpha) const {
    TextStyle style;
    style.size = fontSize * pixelsPerUnit;
    style.color = DrawColor(groupAlpha);
    // The enumerators form rows of three, so the remainder gives the column and the quotient the
    // row. MiddleRight is 5: 5 % 3 = 2 is right, 5 / 3 = 1 is middle. Reordering the enum would
    // break this.
    const int a = static_cast<int>(alignment);
    style.align = a % 3 == 0 ? TextAlign::Left : (a % 3 == 1 ? TextAlign::Center : TextAlign::Right);
    style.verticalAlign = a / 3 == 0 ? TextVerticalAlign::Top
                                     : (a / 3 == 1 ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom);
    style.wrap = wrap;
    style.lineSpacing = lineSpacing;
    return style;
}

Vec2 UiText::PreferredSize(float wrapWidth) const {
    const TextResources* resources = world().Find<TextResources>();
    if (resources == nullptr)
        return {0.0f, 0.0f};
    // At one pixel per unit, the measured size is already in layout units.
    return resources->layout().Measure(text, StyleAt(1.0f), wrapWidth);
}

TextLayoutResult UiText::LayoutIn(const UiFrame& frame, const TextResources* resources,
                                  float groupAlpha) const {
    if (resources == nullptr || text.empty())
        return {};
    const ScreenRect r = frame.screenRect();
    // The vertical scale alone sets the letter size; a different horizontal scale changes the box
    // width but does not stretch the letters. The absolute value keeps the size positive under a
    // mirrored scale.
    return resources->layout().Layout(text, StyleAt(std::abs(frame.scale.y), groupAlpha), r.size());
}

const TextLayoutResult& UiText::CachedLayout(const UiFrame& frame, const TextResources* resources) const {
    const TextStyle style = StyleAt(std::abs(frame.scale.y));
    const Vec2 box = frame.screenRect().size();
    LaidOut& c = laidOut_;
    // Whatever LayoutIn depends on must be compared here, or a stale layout would be drawn. The
    // returned reference shows new content after the next relayout.
    if (!c.valid || c.resources != resources || c.box != box || !(c.style == style) || c.text != text) {
        c.result = LayoutIn(frame, resources);
        c.text = text;
        c.style = style;
        c.box = box;
        c.resources = resources;
        c.valid = true;
    }
    return c.result;
}

void UiText::Draw(const UiFrame& frame, const UiDrawContext& context) const {
    // Laid out at full opacity: the groups' alpha only scales the quads' alpha, as laying out with it would.
    const TextLayoutResult& laid = CachedLayout(frame, context.text);
    if (laid.quads.empty() || DrawColor(context.alpha).a <= 0.0f)
        return;
    const ScreenRect r = frame.screenRect();
    // Flips from y up to y down: on a screen 1920 high, a rectangle whose top is at 1900 starts at
    // y 20.
    const Vec2 topLeft{r.min.x, context.screenHeight - r.max.y};

    const FontAtlas* font = context.text != nullptr ? &context.text->font() : nullptr;
    // Characters are drawn with some of their blank border, so that small text keeps its thin strokes.
    auto drawn = [font](const TextQuad& q) {
        return font != nullptr && !q.sprite ? font->Grown(q, FontAtlas::kDrawMargin) : q;
    };
    if (effect != Effect::None) {
        Color shade = effectColor;
        // An effect alpha of 0.5 on a label at 0.8 gives 0.4.
        shade.a *= DrawColor(context.alpha).a;
        // y up in layout units to y down in pixels.
        const Vec2 d{effectDistance.x * std::abs(frame.scale.x), -effectDistance.y * std::abs(frame.scale.y)};
        // A separate pass, so that no character is covered by its neighbour's shadow or outline.
        for (const TextQuad& q : laid.quads) {
            if (effect == Effect::Shadow) {
                const TextQuad s = drawn(q);
                context.list->AddQuad(s.texture, s.min + topLeft + d, s.max + topLeft + d, s.uvMin, s.uvMax,
                                      shade);
            } else if (font != nullptr && !q.sprite) {
                // A round outline as wide as the effect's distance.
                const TextQuad o = font->OutlineOf(q, std::max(std::abs(d.x), std::abs(d.y)));
                context.list->AddQuad(o.texture, o.min + topLeft, o.max + topLeft, o.uvMin, o.uvMax, shade);
            }
        }
    }
    for (const TextQuad& q : laid.quads) {
        const TextQuad s = drawn(q);
        Color faded = s.color;
        // The quad's colour already holds the label's own alpha from the layout, so only the
        // groups' share is applied.
        faded.a *= context.alpha;
        context.list->AddQuad(s.texture, s.min + topLeft, s.max + topLeft, s.uvMin, s.uvMax, faded);
    }
}

}  // namespace engine
