#pragma once

// The render system's GL side, shared by the files it is split into (not for use outside engine/render):
// the resources of `RenderSystem::Gpu` and the passes of a frame, each in the file named for it.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/TextureLibrary.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"

namespace engine {

class Camera;
struct Material;
class MaterialLibrary;
class MeshLibrary;
class MeshRenderer;
class World;

namespace draw {

/// One mesh drawn once: what the instance buffer holds per instance.
struct Instance {
    Mat4 model;
    Vec4 color;
};

/// A mesh's buffers on the GPU, with its sub-mesh ranges clamped to its indices.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::vector<Mesh::SubMesh> subMeshes;
    std::uint64_t version = 0;
    int triangles = 0;

    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();

    void Upload(const Mesh& mesh);
};

using ShapeKey = std::tuple<int, float, float, float, float>;
// Mesh, sub-mesh, texture, transparent: what one instanced draw call shares.
using BatchKey = std::tuple<const GpuMesh*, int, std::string, bool>;

struct Batch {
    const GpuMesh* mesh = nullptr;
    int subMesh = 0;
    std::string texture;
    bool transparent = false;
    std::vector<Instance> instances;
    std::size_t firstInstance = 0;
    float farthest = 0.0f;
    float nearest = 0.0f;
};

struct SpriteRange {
    GLuint texture = 0;
    GLint first = 0;
    GLsizei count = 0;
};

/// Where the 3D pass looks from.
struct View {
    Mat4 viewProj{1.0f};
    Vec3 eye{0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
};

// Fills a stream buffer, growing it only when a frame needs more room, so steady frames do not
// reallocate driver memory.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes);

inline SpriteBatch::Vertex V(const Vec3& p, const Vec2& uv, const Vec4& c) {
    return {p, uv, c};
}

void UseOpaqueState();
// Over the opaque scene: blended, depth tested but not written, seen from either side.
void UseBlendedState();
// The user interface and the developer lines: blended over everything.
void UseOverlayState();

void DrawInstances(const GpuMesh& mesh, const Mesh::SubMesh& s, GLuint instanceBuffer, std::size_t first,
                   std::size_t count);

}  // namespace draw

struct RenderSystem::Gpu {
    std::string error;
    bool ready = false;
    GlProgram meshProgram;
    GlProgram spriteProgram;
    GpuTextures textures;
    TextureLibrary builtins;
    bool libraryUploaded = false;

    GLuint fbo = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    glm::ivec2 targetSize{0, 0};

    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0;
    GLuint spriteBuffer = 0;
    GLuint overlayVao = 0;
    GLuint overlayBuffer = 0;
    GLuint linesVao = 0;
    GLuint linesBuffer = 0;
    std::size_t instanceCapacity = 0;
    std::size_t spriteCapacity = 0;
    std::size_t overlayCapacity = 0;
    std::size_t linesCapacity = 0;

    std::map<draw::ShapeKey, std::unique_ptr<draw::GpuMesh>> shapes;
    std::map<std::string, std::unique_ptr<draw::GpuMesh>, std::less<>> libraryMeshes;
    std::map<draw::BatchKey, std::size_t> batchIndex;
    std::vector<draw::Batch> batches;
    std::vector<draw::Instance> instanceData;

    SpriteBatch shadows;
    // Label outlines, on pictures of their own: drawn before the effects so that every label's text
    // lies over them.
    SpriteBatch outlines;
    SpriteBatch effects;
    std::vector<SpriteBatch::Vertex> overlay;
    std::vector<std::pair<std::string, std::pair<std::size_t, std::size_t>>> overlayRuns;
    std::vector<SpriteBatch::Vertex> spriteData;
    std::vector<SpriteBatch::Vertex> lineData;

    RenderStats stats;

    ~Gpu();

    // Resources (RenderGpu.cpp).
    bool Init();
    void WarmUp();
    bool EnsureTarget(glm::ivec2 size);
    const draw::GpuMesh* Resolve(const MeshRenderer& renderer, const MeshLibrary* library);
    draw::Batch& BatchFor(const draw::GpuMesh* mesh, int subMesh, const Material& material);
    GLuint Texture(std::string_view name, const TextureLibrary* library);
    void DrawSprites(GLint first, GLsizei count, GLuint texture);

    // The 3D pass (RenderScene.cpp): meshes, then what lies over them.
    void DrawScene(World& world, const Camera& camera, Vec2 frameSize, const TextureLibrary* library);
    /// The batches with instances this frame, in drawing order, their instances uploaded.
    std::vector<draw::Batch*> GatherMeshes(World& world, const Vec3& eye);
    void DrawBatch(const draw::Batch& batch, const TextureLibrary* library);
    void DrawSpriteRanges(const std::vector<draw::SpriteRange>& ranges, const Mat4& viewProj);

    // Unlit triangles of the 3D pass (RenderEffects.cpp), gathered before anything is drawn so one upload
    // serves.
    void GatherEffects(World& world, const draw::View& view);
    void GatherShadows(World& world);
    void GatherTrails(World& world, const Vec3& eye);
    void GatherParticles(World& world, const draw::View& view);
    void GatherLabels(World& world, const draw::View& view);

    // Over the scene (RenderOverlay.cpp).
    void DrawDebugLines(World& world, const Mat4& viewProj, const TextureLibrary* library);
    void DrawInterface(World& world, Vec2 frameSize, const TextureLibrary* library);
};

}  // namespace engine
