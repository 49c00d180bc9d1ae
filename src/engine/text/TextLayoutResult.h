#pragma once

#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/Math.h"
#include "engine/text/TextQuad.h"

namespace engine {

/// What `TextLayout` gives back: the quads in reading order and the measured block.
struct TextLayoutResult {
    std::vector<TextQuad> quads;
    /// Width of the widest line (trailing blanks excluded) and height of all lines.
    Vec2 size{0.0f, 0.0f};
    /// Top-left corner of the aligned block in the layout box.
    Vec2 blockMin{0.0f, 0.0f};
    int lineCount = 0;

    /// Appends every quad, moved by `offset`, with its alpha multiplied by `alpha`.
    void AppendTo(DrawList2D& list, Vec2 offset = {0.0f, 0.0f}, float alpha = 1.0f) const {
        for (const TextQuad& q : quads) {
            Color color = q.color;
            color.a *= alpha;
            list.AddQuad(q.texture, q.min + offset, q.max + offset, q.uvMin, q.uvMax, color);
        }
    }
};

}  // namespace engine
