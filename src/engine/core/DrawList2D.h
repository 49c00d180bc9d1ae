#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Screen-space quads for one frame of user interface, in drawing order. Pixels, origin at the top
/// left, y down. The UI fills it; the renderer draws it over the 3D view, one batch per run of quads
/// that share a texture.
struct DrawList2D {
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
    };
    struct Batch {
        std::string texture;  ///< a name in the `TextureLibrary`
        std::size_t firstVertex = 0;
        std::size_t vertexCount = 0;  ///< six per quad (two triangles)
    };

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;

    void Clear() {
        vertices.clear();
        batches.clear();
    }

    /// Appends a quad; `uvMin`/`uvMax` are the texture's top-left and bottom-right corners.
    void AddQuad(const std::string& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, const Vec4& color) {
        if (batches.empty() || batches.back().texture != texture) {
            batches.push_back({texture, vertices.size(), 0});
        }
        const Vertex tl{min, uvMin, color};
        const Vertex tr{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
        const Vertex bl{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
        const Vertex br{max, uvMax, color};
        vertices.insert(vertices.end(), {tl, bl, br, tl, br, tr});
        batches.back().vertexCount += 6;
    }
    /// Appends an arbitrary quad given by its four corners (rotated or filled shapes).
    void AddQuad(const std::string& texture, const Vertex& tl, const Vertex& tr, const Vertex& br,
                 const Vertex& bl) {
        if (batches.empty() || batches.back().texture != texture) {
            batches.push_back({texture, vertices.size(), 0});
        }
        vertices.insert(vertices.end(), {tl, bl, br, tl, br, tr});
        batches.back().vertexCount += 6;
    }
};

}  // namespace engine
