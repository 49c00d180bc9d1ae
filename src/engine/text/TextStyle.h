#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

/// How a piece of text is laid out: size, colour, alignment in its box, wrapping and line spacing.
struct TextStyle {
    /// Pixel height of a line of text without spacing (ascender to descender); inline sprites are squares
    /// of this side.
    float size = 32.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    /// Break lines at blanks (or inside a word too long for a line) to fit the box's width.
    bool wrap = false;
    /// Multiplies the distance between baselines of consecutive lines.
    float lineSpacing = 1.0f;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace engine
