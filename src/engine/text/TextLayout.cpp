/*
 * Breaks text into lines and places a textured quad for each visible character or picture. Measure
 * and Layout both go through Run, so a measured size follows the same breaking rules as the drawn
 * text. Run parses the text, computes advances and kerning per element, cuts the elements into
 * lines, sizes and aligns the block, and finally builds quads. Widths are summed in three places
 * (widthOf, the wrapping loop and the pen), which must treat kerning alike or the quads would
 * drift from the measured lines.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/text/RichTextParser.h"

namespace engine {

namespace {

constexpr float kTabBlanks = 4.0f;
// A separate marker is needed because 0 is a real break position, when the text starts with a
// blank.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsBlank(const TextElement& e) {
    return !e.IsSprite() && (e.codepoint == U' ' || e.codepoint == U'\t');
}

// A half-open range of elements; `width` leaves out trailing blanks even where the range includes
// them.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

}  // namespace

// With size 20, bake size 40, line gap 4 and spacing 1.5, the scale is 0.5 and the pitch (20 + 2)
// * 1.5 = 33.
float TextLayout::LinePitch(const TextStyle& style) const {
    const float scale = style.size / font_->bakeSize();
    return (style.size + font_->lineGap() * scale) * style.lineSpacing;
}

Vec2 TextLayout::Measure(std::string_view text, const TextStyle& style, float wrapWidth) const {
    TextStyle measured = style;
    // A positive width turns wrapping on whatever the style says; with zero or less, Run does not
    // wrap even if the style asks for it.
    measured.wrap = style.wrap || wrapWidth > 0.0f;
    return Run(text, measured, {std::max(wrapWidth, 0.0f), 0.0f}, false).size;
}

TextLayoutResult TextLayout::Layout(std::string_view text, const TextStyle& style, Vec2 boxSize) const {
    return Run(text, style, boxSize, true);
}

TextLayoutResult TextLayout::Run(std::string_view text, const TextStyle& style, Vec2 boxSize,
                                 bool makeQuads) const {
    TextLayoutResult result;
    // Written as a negated comparison so that a NaN size is turned away too.
    if (text.empty() || !(style.size > 0.0f))
        return result;

    const std::vector<TextElement> elements = RichTextParser::Parse(text, sheets_);
    const float scale = style.size / font_->bakeSize();
    const float spaceAdvance = font_->FindOrFallback(U' ').advance * scale;

    // Each element's advance, and the kerning it takes from the element before it on the same line.
    std::vector<float> advance(elements.size(), 0.0f);
    std::vector<float> kern(elements.size(), 0.0f);
    // Stays null for pictures, tabs and newlines, which therefore neither give nor take kerning.
    // The addresses are used again when quads are built, so the font's glyphs must stay in place
    // until then.
    std::vector<const Glyph*> glyphs(elements.size(), nullptr);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const TextElement& e = elements[i];
        if (e.IsSprite()) {
            advance[i] = style.size;
        } else if (e.codepoint == U'\t') {
            // A tab is a fixed advance of four spaces, not a jump to the next tab stop.
            advance[i] = spaceAdvance * kTabBlanks;
        } else if (e.codepoint != U'\n') {
            glyphs[i] = &font_->FindOrFallback(e.codepoint);
            advance[i] = glyphs[i]->advance * scale;
            if (i > 0 && glyphs[i - 1] != nullptr)
                kern[i] = font_->Kerning(*glyphs[i - 1], *glyphs[i]) * scale;
        }
    }
    const auto widthOf = [&](std::size_t begin, std::size_t end) {
        // Trailing blanks hang past the edge: they neither count nor push the line over.
        while (end > begin && IsBlank(elements[end - 1]))
            --end;
        float w = 0.0f;
        for (std::size_t i = begin; i < end; ++i)
            w += advance[i] + (i > begin ? kern[i] : 0.0f);
        return w;
    };

    const bool wrap = style.wrap && boxSize.x > 0.0f;
    std::vector<Line> lines;
    std::size_t lineBegin = 0;
    std::size_t breakAt = kNone;
    float x = 0.0f;
    std::size_t i = 0;
    while (i < elements.size()) {
        const TextElement& e = elements[i];
        if (!e.IsSprite() && e.codepoint == U'\n') {
            lines.push_back({lineBegin, i, widthOf(lineBegin, i)});
            lineBegin = i + 1;
            breakAt = kNone;
            x = 0.0f;
            ++i;
            continue;
        }
        const float step = advance[i] + (i > lineBegin ? kern[i] : 0.0f);
        // Blanks never trigger a break, and neither does the first element of a line, so even a
        // box narrower than one character gets one per line and the loop moves on.
        if (wrap && !IsBlank(e) && i > lineBegin && x + step > boxSize.x) {
            // Break at the last blank, else (one word wider than the box) just before this element.
            const std::size_t end = breakAt != kNone ? breakAt : i;
            lines.push_back({lineBegin, end, widthOf(lineBegin, end)});
            // The blank broken at belongs to neither line.
            lineBegin = breakAt != kNone ? breakAt + 1 : i;
            breakAt = kNone;
            // The elements after the break move down and their width is measured afresh, without
            // kerning for the new first one. Take "aa bb" with advances of 10, no kerning and a
            // box of 45: the last b would reach 50, so the line ends at element 2, the next begins
            // at 3 and x becomes 10. The loop then tries the same b again.
            x = lineBegin < i ? widthOf(lineBegin, i) : 0.0f;
            continue;
        }
        if (IsBlank(e))
            breakAt = i;
        x += step;
        ++i;
    }
    // Runs even when nothing is left, so there is at least one line: "a" followed by a newline
    // counts two, and text made only of dropped controls counts one.
    lines.push_back({lineBegin, elements.size(), widthOf(lineBegin, elements.size())});

    const float pitch = LinePitch(style);
    result.lineCount = static_cast<int>(lines.size());
    for (const Line& line : lines)
        result.size.x = std::max(result.size.x, line.width);
    // The pitch applies between lines only: three lines of size 20 at pitch 33 are 2 * 33 + 20 =
    // 86 high.
    result.size.y = static_cast<float>(lines.size() - 1) * pitch + style.size;

    // In a box 100 wide, a line of 40 starts at 30 when centred and at 60 when right-aligned. A
    // line wider than the box gets a negative start and sticks out.
    const auto alignedX = [&](float width) {
        switch (style.align) {
            case TextAlign::Center:
                return (boxSize.x - width) * 0.5f;
            case TextAlign::Right:
                return boxSize.x - width;
            case TextAlign::Left:
                break;
        }
        return 0.0f;
    };
    float top = 0.0f;
    switch (style.verticalAlign) {
        case TextVerticalAlign::Middle:
            top = (boxSize.y - result.size.y) * 0.5f;
            break;
        case TextVerticalAlign::Bottom:
            top = boxSize.y - result.size.y;
            break;
        case TextVerticalAlign::Top:
            break;
    }
    result.blockMin = {alignedX(result.size.x), top};
    // Measuring stops here, before any Reveal, so it causes no glyph or picture to be painted.
    if (!makeQuads)
        return result;

    // Pictures take only the text's alpha, not its colour.
    const Color spriteColor{1.0f, 1.0f, 1.0f, style.color.a};
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float lineTop = top + static_cast<float>(l) * pitch;
        const float baseline = lineTop + font_->ascent() * scale;
        float pen = alignedX(line.width);
        for (std::size_t k = line.begin; k < line.end; ++k) {
            const TextElement& e = elements[k];
            // The first element skips its kerning because the element before it stands on another
            // line.
            if (k > line.begin)
                pen += kern[k];
            TextQuad quad;
            quad.sourceOffset = e.sourceOffset;
            quad.line = static_cast<int>(l);
            bool visible = false;
            if (e.IsSprite()) {
                // An element is a picture only if Parse found its sheet and cell in this set, so
                // neither pointer is tested.
                const SpriteSheet* sheet = sheets_->Find(e.sheet);
                const SpriteCell* cell = sheet->FindCell(e.cell);
                sheet->Reveal(e.cell);
                // Fit the picture into the square, keeping its proportions.
                const float aspect = cell->aspect();
                // At size 20, an aspect of 2 gives 20 by 10 and an aspect of 0.5 gives 10 by 20;
                // the next step centres it in the square.
                const Vec2 fit = aspect >= 1.0f ? Vec2{style.size, style.size / aspect}
                                                : Vec2{style.size * aspect, style.size};
                quad.min = {pen + (style.size - fit.x) * 0.5f, lineTop + (style.size - fit.y) * 0.5f};
                quad.max = quad.min + fit;
                quad.uvMin = {cell->uv.u0, cell->uv.v0};
                quad.uvMax = {cell->uv.u1, cell->uv.v1};
                quad.color = spriteColor;
                quad.texture = sheet->name();
                quad.sprite = true;
                visible = true;
            } else if (glyphs[k] != nullptr && glyphs[k]->size.x > 0.0f) {
                const Glyph& g = *glyphs[k];
                // Uses the glyph's own codepoint, since a fallback glyph may stand in for the
                // character in the text.
                font_->Reveal(g.codepoint);
                quad.min = {pen + g.offset.x * scale, baseline + g.offset.y * scale};
                quad.max = quad.min + g.size * scale;
                quad.uvMin = {g.uv.u0, g.uv.v0};
                quad.uvMax = {g.uv.u1, g.uv.v1};
                quad.color = style.color;
                quad.texture = font_->textureName();
                visible = true;
            }
            if (visible)
                result.quads.push_back(std::move(quad));
            // Elements without a quad, such as blanks, still move the pen.
            pen += advance[k];
        }
    }
    return result;
}

}  // namespace engine
