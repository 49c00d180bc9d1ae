/*
 * Draws the 3D pass of a frame from the components found in the world. Everything is gathered
 * first: meshes into instanced batches, and unlit triangles into one vertex list with ranges for
 * shadows and effects. Drawing then goes from opaque meshes through shadows, transparent meshes
 * and effects to developer lines, each layer blending over or being depth tested against what came
 * before. The batches are kept between frames and only their instance lists are emptied, so their
 * storage is reused.
 */
#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderGpu.h"

namespace engine {

using draw::Batch;
using draw::Instance;
using draw::SpriteRange;

void RenderSystem::Gpu::DrawScene(World& world, const Camera& camera, Vec2 frameSize,
                                  const TextureLibrary* library) {
    draw::View view;
    // Divides by the frame height, so the caller must pass one above zero.
    view.viewProj = camera.ProjectionMatrix(frameSize.x / frameSize.y) * camera.ViewMatrix();
    view.eye = camera.transform().position();
    view.right = camera.transform().right();
    view.up = camera.transform().up();

    // These pointers lead into the batches vector, so nothing may add a batch until the last
    // DrawBatch below.
    const std::vector<Batch*> order = GatherMeshes(world, view.eye);
    GatherEffects(world, view);

    // One upload for every unlit triangle of the 3D pass.
    spriteData.clear();
    std::vector<SpriteRange> shadowRanges;
    std::vector<SpriteRange> effectRanges;
    auto append = [&](const SpriteBatch& batch, std::vector<SpriteRange>& ranges) {
        for (const SpriteBatch::Group& group : batch.groups()) {
            if (group.vertices.empty())
                continue;
            // The start is the list's size before the insert: groups of 6 and 12 vertices become
            // ranges {0, 6} and {6, 12}.
            ranges.push_back({Texture(group.texture, library), static_cast<GLint>(spriteData.size()),
                              static_cast<GLsizei>(group.vertices.size())});
            spriteData.insert(spriteData.end(), group.vertices.begin(), group.vertices.end());
        }
    };
    append(shadows, shadowRanges);
    append(outlines, effectRanges);
    append(effects, effectRanges);

    draw::UseOpaqueState();
    meshProgram.Use();
    meshProgram.Set("uViewProj", view.viewProj);
    meshProgram.Set("uTexture", 0);
    meshProgram.Set("uCameraPosition", view.eye);
    const Light* light = world.FindComponent<Light>();
    const Light defaults;
    // Without a Light in the world, a fixed slanting direction is used together with the colours
    // of a default-constructed Light.
    const Vec3 lightDir = light != nullptr ? light->direction() : math::Normalized({0.4f, -1.0f, 0.6f});
    const Light& l = light != nullptr ? *light : defaults;
    meshProgram.Set("uLightDirection", lightDir);
    meshProgram.Set("uLightColor", Vec3{l.color} * l.intensity);
    meshProgram.Set("uSkyColor", Vec3{l.skyColor});
    meshProgram.Set("uGroundColor", Vec3{l.groundColor});

    // GatherMeshes sorts opaque batches to the front, so the first transparent one splits the list
    // in two.
    auto firstTransparent =
        std::find_if(order.begin(), order.end(), [](const Batch* b) { return b->transparent; });
    for (auto it = order.begin(); it != firstTransparent; ++it)
        DrawBatch(**it, library);

    draw::Stream(spriteBuffer, spriteCapacity, spriteData.data(),
                 spriteData.size() * sizeof(SpriteBatch::Vertex));

    // Ribbons, billboards and shadow quads are seen from either side.
    draw::UseBlendedState();
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadow quads towards the eye in depth, so that they pass the depth
    // test against the surface they lie on instead of flickering with it.
    glPolygonOffset(-1.0f, -4.0f);
    DrawSpriteRanges(shadowRanges, view.viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);

    if (firstTransparent != order.end()) {
        // Culling comes back on for transparent meshes, as otherwise their far sides would blend
        // through the near ones.
        glEnable(GL_CULL_FACE);
        // DrawSpriteRanges switched programs. The uniforms set earlier are stored in the mesh
        // program and need not be set again.
        meshProgram.Use();
        for (auto it = firstTransparent; it != order.end(); ++it)
            DrawBatch(**it, library);
        glDisable(GL_CULL_FACE);
    }
    DrawSpriteRanges(effectRanges, view.viewProj);

    DrawDebugLines(world, view.viewProj, library);
}

std::vector<Batch*> RenderSystem::Gpu::GatherMeshes(World& world, const Vec3& eye) {
    const MaterialLibrary* materials = world.Find<MaterialLibrary>();
    const MeshLibrary* meshes = world.Find<MeshLibrary>();
    // Meshes, gathered into one instance list per mesh and material.
    for (Batch& b : batches)
        b.instances.clear();
    for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
        const draw::GpuMesh* mesh = Resolve(*renderer, meshes);
        if (mesh == nullptr)
            continue;
        const Mat4& model = renderer->transform().localToWorldMatrix();
        // Measured to the object's origin, the translation column of its matrix, not to its
        // nearest surface.
        const float distance = math::Distance(eye, Vec3{model[3]});
        static const Material kDefault;
        for (int s = 0; s < static_cast<int>(mesh->subMeshes.size()); ++s) {
            // Sub-meshes beyond the last material reuse it: three sub-meshes with two materials
            // take slots 0, 1 and 1. For an empty list the subtraction wraps, but the slot is then
            // not used.
            const std::size_t slot = std::min(static_cast<std::size_t>(s), renderer->materials.size() - 1);
            const Material& own = renderer->materials.empty() ? kDefault : renderer->materials[slot];
            const Material& material = materials != nullptr ? materials->Resolve(own) : own;
            Batch& batch = BatchFor(mesh, s, material);
            // The batch may carry distances from an earlier frame, so its first instance resets
            // both.
            if (batch.instances.empty()) {
                batch.farthest = distance;
                batch.nearest = distance;
            }
            batch.farthest = std::max(batch.farthest, distance);
            batch.nearest = std::min(batch.nearest, distance);
            batch.instances.push_back({model, material.color});
            ++stats.meshInstances;
        }
    }
    // Opaque first, near to far so hidden fragments fail the depth test early; then the transparent
    // ones far to near over them.
    std::vector<Batch*> order;
    // Pointers are taken only now, when BatchFor can no longer move the batches in this gather.
    for (Batch& b : batches) {
        if (!b.instances.empty())
            order.push_back(&b);
    }
    std::sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
        if (a->transparent != b->transparent)
            return !a->transparent;
        // A batch sorts as a whole: a transparent one with instances at 3 and 9 counts as 9 and is
        // drawn before one at 7.
        if (a->transparent)
            return a->farthest > b->farthest;
        return a->nearest < b->nearest;
    });
    instanceData.clear();
    for (Batch* b : order) {
        // Batches of 3 and 5 instances start at 0 and 3; DrawInstances turns this into a byte
        // offset.
        b->firstInstance = instanceData.size();
        instanceData.insert(instanceData.end(), b->instances.begin(), b->instances.end());
    }
    draw::Stream(instanceBuffer, instanceCapacity, instanceData.data(),
                 instanceData.size() * sizeof(Instance));
    return order;
}

// The mesh program must be in use, because glUniform1i writes to the current program, and
// GatherMeshes must have uploaded the instances.
void RenderSystem::Gpu::DrawBatch(const Batch& b, const TextureLibrary* library) {
    glUniform1i(meshProgram.Location("uTextured"), b.texture.empty() ? 0 : 1);
    if (!b.texture.empty())
        glBindTexture(GL_TEXTURE_2D, Texture(b.texture, library));
    const Mesh::SubMesh& s = b.mesh->subMeshes[static_cast<std::size_t>(b.subMesh)];
    draw::DrawInstances(*b.mesh, s, instanceBuffer, b.firstInstance, b.instances.size());
    ++stats.drawCalls;
    ++stats.meshBatches;
    // 36 indices drawn for 4 instances count as 48 triangles.
    stats.triangles += static_cast<int>(s.indexCount / 3 * b.instances.size());
}

// Leaves the sprite program and vertex array bound; blending, culling and polygon offset are the
// caller's choice.
void RenderSystem::Gpu::DrawSpriteRanges(const std::vector<SpriteRange>& ranges, const Mat4& viewProj) {
    spriteProgram.Use();
    spriteProgram.Set("uViewProj", viewProj);
    spriteProgram.Set("uTexture", 0);
    glBindVertexArray(spriteVao);
    for (const SpriteRange& r : ranges)
        DrawSprites(r.first, r.count, r.texture);
}

}  // namespace engine
