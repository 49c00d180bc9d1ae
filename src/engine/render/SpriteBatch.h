#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Unlit textured triangles (labels, particles, trails, shadows, the 2D overlay) gathered by texture, so
/// each texture costs one draw call. Within a texture, triangles keep the order they were added in.
class SpriteBatch {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    struct Group {
        std::string texture;
        std::vector<Vertex> vertices;
    };

    void Clear() {
        for (Group& g : groups_)
            g.vertices.clear();
    }
    /// The vertex list for `texture` (triangles, three vertices each).
    std::vector<Vertex>& For(std::string_view texture) {
        for (Group& g : groups_) {
            if (g.texture == texture)
                return g.vertices;
        }
        groups_.push_back({std::string(texture), {}});
        return groups_.back().vertices;
    }
    /// A quad from its corners in order around it.
    void AddQuad(std::string_view texture, const Vertex& a, const Vertex& b, const Vertex& c,
                 const Vertex& d) {
        For(texture).insert(For(texture).end(), {a, b, c, a, c, d});
    }
    /// Groups in first-use order; some may be empty this frame.
    const std::vector<Group>& groups() const { return groups_; }
    std::size_t vertexCount() const {
        std::size_t n = 0;
        for (const Group& g : groups_)
            n += g.vertices.size();
        return n;
    }

private:
    std::vector<Group> groups_;
};

}  // namespace engine
