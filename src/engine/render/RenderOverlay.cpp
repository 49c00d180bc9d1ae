/*
 * Draws what lies over the finished scene: developer lines in world space and the interface in
 * pixels. Both copy their source from the world into sprite vertices, switch to the overlay state,
 * stream the vertices into a buffer of their own and draw with the sprite program. When there is
 * nothing to draw they return before touching any GL state.
 */
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/World.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderGpu.h"

namespace engine {

using draw::SpriteRange;
using draw::V;

// Developer lines, over the scene so that what they mark on the floor stays visible.
void RenderSystem::Gpu::DrawDebugLines(World& world, const Mat4& viewProj, const TextureLibrary* library) {
    const DebugLines* lines = world.Find<DebugLines>();
    if (lines == nullptr || lines->lineCount() == 0)
        return;
    lineData.clear();
    for (const DebugLines::Line& line : lines->lines()) {
        // Two vertices per line, so 10 lines make 20. Both sample the middle of the white texture,
        // which leaves just the line's colour.
        lineData.push_back(V(line.from, {0.5f, 0.5f}, line.color));
        lineData.push_back(V(line.to, {0.5f, 0.5f}, line.color));
    }
    draw::UseOverlayState();
    spriteProgram.Use();
    spriteProgram.Set("uViewProj", viewProj);
    spriteProgram.Set("uTexture", 0);
    glBindVertexArray(linesVao);
    draw::Stream(linesBuffer, linesCapacity, lineData.data(), lineData.size() * sizeof(SpriteBatch::Vertex));
    glBindTexture(GL_TEXTURE_2D, Texture(TextureLibrary::kWhite, library));
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lineData.size()));
    ++stats.drawCalls;
    stats.debugLines = static_cast<int>(lines->lineCount());
}

// The user interface, in pixels, over everything.
void RenderSystem::Gpu::DrawInterface(World& world, Vec2 frameSize, const TextureLibrary* library) {
    const DrawList2D* list = world.Find<DrawList2D>();
    if (list == nullptr || list->vertices.empty())
        return;
    overlay.clear();
    std::vector<SpriteRange> ranges;
    for (const DrawList2D::Batch& b : list->batches) {
        // Cuts a batch off at the end of the vertex list: with 100 vertices, one starting at 90
        // with count 20 draws 10, and one starting at 120 is skipped below.
        const std::size_t end = std::min(b.firstVertex + b.vertexCount, list->vertices.size());
        if (b.firstVertex >= end)
            continue;
        const GLuint texture = Texture(b.texture, library);
        // Only a neighbour with the same texture is merged, since reordering would change what
        // covers what. Textures A, A, B, A become three draws.
        if (!ranges.empty() && ranges.back().texture == texture &&
            ranges.back().first + ranges.back().count == static_cast<GLint>(overlay.size())) {
            ranges.back().count += static_cast<GLsizei>(end - b.firstVertex);
        } else {
            ranges.push_back(
                {texture, static_cast<GLint>(overlay.size()), static_cast<GLsizei>(end - b.firstVertex)});
        }
        for (std::size_t i = b.firstVertex; i < end; ++i) {
            const DrawList2D::Vertex& v = list->vertices[i];
            overlay.push_back({{v.position, 0.0f}, v.uv, v.color});
        }
    }
    draw::UseOverlayState();
    spriteProgram.Use();
    // Bottom is frameSize.y and top is 0, so y grows downward from the upper left corner. This
    // mirrors the winding, which does no harm as the overlay state has culling off.
    spriteProgram.Set("uViewProj", glm::ortho(0.0f, frameSize.x, frameSize.y, 0.0f, -1.0f, 1.0f));
    spriteProgram.Set("uTexture", 0);
    glBindVertexArray(overlayVao);
    draw::Stream(overlayBuffer, overlayCapacity, overlay.data(),
                 overlay.size() * sizeof(SpriteBatch::Vertex));
    for (const SpriteRange& r : ranges)
        DrawSprites(r.first, r.count, r.texture);
}

}  // namespace engine
