/*
 * Draws a world into an offscreen framebuffer with OpenGL and copies the result to the window.
 * Render gathers mesh instances into batches, then shadows, outlines and effects into vertex
 * lists, uploads them and draws in a fixed order: opaque meshes, shadows, transparent meshes,
 * effects, developer lines, 2D overlay. Gpu holds the GL objects, the caches and the lists reused
 * from frame to frame, so its calls need the window's GL context to be current. Present blits the
 * finished target, while CaptureFrame and SaveScreenshot read that same target back. The
 * constructor compiles, allocates and warms up; if that fails, ready() is false and Render,
 * Present and the capture return early.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/TextureLibrary.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/Light.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Trail.h"
#include "engine/render/Window.h"
#include "engine/render/WorldText.h"
#include "engine/text/TextResources.h"

namespace engine {

namespace {

// Lighting is worked out per vertex: the shapes are low-poly and smooth-shaded, and on software GL the
// fragments are what a frame pays for.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColor;
out vec3 vSpecular;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    mat3 m = mat3(iModel);
    // The inverse transpose of a rotation times a scale, without an inverse per vertex.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(scale2, vec3(1e-8))));
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - world.xyz);
    float specular = pow(max(dot(n, normalize(toEye + toLight)), 0.0), 24.0) * 0.18 * step(0.001, diffuse);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
    vColor = vec4(iColor.rgb * (ambient + uLightColor * diffuse), iColor.a);
    vSpecular = uLightColor * specular + vec3(rim);
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// The highlight is added after the texture multiply, so a dark texture does not dim it. With
// uTextured off the sampler result is not used, so an untextured batch can leave whatever texture
// was bound before.
constexpr const char* kMeshFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vSpecular;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColor;
void main() {
    vec4 c = uTextured ? texture(uTexture, vUv) * vColor : vColor;
    fragColor = vec4(c.rgb + vSpecular, c.a);
}
)";

// Shared by world-space sprites, developer lines and the 2D overlay. Positions arrive already in
// world units or pixels, and only uViewProj differs between those passes.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Texels below 0.004 alpha, about one step of an 8-bit channel (1/255 is roughly 0.0039), are
// dropped because blending them would change nothing visible.
constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a < 0.004) discard;
    fragColor = c;
}
)";

// Copied byte for byte into the instance buffer. DrawInstances describes this layout to GL as
// attributes 3 to 7, matching iModel and iColor in the mesh vertex shader, so a change here has to
// be made in both.
struct Instance {
    Mat4 model;
    Vec4 color;
};

// One mesh in GL buffers, with the vertex array that describes it. It owns its GL names and
// deletes them in the destructor, so it is not copyable: a copy would delete the same names twice.
// It must be destroyed while the GL context is current.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    std::vector<Mesh::SubMesh> subMeshes;
    // The MeshLibrary entry version last uploaded. Resolve compares it to spot a changed mesh;
    // built-in shapes leave it at 0.
    std::uint64_t version = 0;
    int triangles = 0;

    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    // GL ignores the name 0, so a mesh that was not uploaded can be destroyed too.
    ~GpuMesh() {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
        glDeleteVertexArrays(1, &vao);
    }

    // Creates the GL objects on the first call and refills the same ones later. The GpuMesh
    // address therefore stays the same across a new version, which BatchFor relies on when it uses
    // the pointer as part of a key.
    void Upload(const Mesh& mesh) {
        if (vao == 0) {
            glGenVertexArrays(1, &vao);
            glGenBuffers(1, &vbo);
            glGenBuffers(1, &ibo);
        }
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        constexpr auto kStride = static_cast<GLsizei>(sizeof(Mesh::Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(offsetof(Mesh::Vertex, uv)));
        // Attributes 3 to 6 are the four columns of iModel and 7 is iColor. A divisor of 1
        // advances them once per instance instead of once per vertex. Their pointers are left for
        // DrawInstances, because the offset differs from batch to batch.
        for (GLuint i = 3; i <= 7; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        // The element buffer binding is stored in the bound vertex array, so this has to happen
        // between binding the vertex array above and unbinding it below.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        subMeshes.clear();
        for (int i = 0; i < mesh.subMeshCount(); ++i) {
            Mesh::SubMesh s = mesh.GetSubMesh(i);
            // A range beyond the index list would read past the buffer: clamp it.
            const auto total = static_cast<std::uint32_t>(mesh.indices.size());
            s.firstIndex = std::min(s.firstIndex, total);
            // With 100 indices, a range starting at 90 with 30 indices is cut to 10, and one
            // starting at 120 becomes an empty range at 100. The start is clamped first so that
            // this unsigned subtraction cannot wrap.
            s.indexCount = std::min(s.indexCount, total - s.firstIndex);
            subMeshes.push_back(s);
        }
        triangles = mesh.triangleCount();
    }
};

using ShapeKey = std::tuple<int, float, float, float, float>;
// Mesh, sub-mesh, texture, transparent: what one instanced draw call shares.
using BatchKey = std::tuple<const GpuMesh*, int, std::string, bool>;

// Everything one instanced draw needs. Batches outlive the frame and only their instance lists are
// emptied, so firstInstance, farthest and nearest hold stale values until the batch receives an
// instance again.
struct Batch {
    const GpuMesh* mesh = nullptr;
    int subMesh = 0;
    std::string texture;
    bool transparent = false;
    std::vector<Instance> instances;
    // Index of the batch's first entry in the shared instance array, set after sorting.
    std::size_t firstInstance = 0;
    // Distances from the eye to the origins of the instances. Transparent batches sort by
    // farthest, opaque ones by nearest.
    float farthest = 0.0f;
    float nearest = 0.0f;
};

// A run of vertices in a shared buffer drawn with one texture. The start and count are in
// vertices, not bytes or triangles.
struct SpriteRange {
    GLuint texture = 0;
    GLint first = 0;
    GLsizei count = 0;
};

// Tessellation for the game's low-poly look, finer for larger shapes: smooth enough at phone sizes and
// cheap to draw fifteen characters of (small parts such as eyes need few triangles).
constexpr int kRoundedBoxSegments = 2;

// A diameter of 1 gives 18 segments, 0.1 gives 11, and 3 would give 34 but is held at 32.
int SegmentsFor(float diameter) {
    return std::clamp(static_cast<int>(std::lround(10.0f + 8.0f * diameter)), 8, 32);
}

// Two thirds of the segment count in integer arithmetic: a diameter of 1 has 18 segments and 12
// rings, while 3 has 32 segments and 21 rings, cut to 20.
int RingsFor(float diameter) {
    return std::clamp(SegmentsFor(diameter) * 2 / 3, 6, 20);
}

// Round shapes read their diameter from size.x, and capsules and cylinders take their height from
// size.y. Mesh falls through to a box only to complete the switch, since Resolve handles library
// meshes before it gets here.
Mesh MakeShape(MeshShape shape, const Vec3& size, float roundness) {
    const float d = size.x;
    switch (shape) {
        case MeshShape::Sphere:
            return MeshFactory::Sphere(d, SegmentsFor(d), RingsFor(d));
        case MeshShape::Capsule:
            return MeshFactory::Capsule(d, size.y, SegmentsFor(d), RingsFor(d));
        case MeshShape::Cylinder:
            return MeshFactory::Cylinder(d, size.y, SegmentsFor(d));
        case MeshShape::Plane:
            return MeshFactory::Plane(size.x, size.z);
        case MeshShape::Disc:
            return MeshFactory::Disc(d, SegmentsFor(d) * 2);
        case MeshShape::RoundedBox:
            return MeshFactory::RoundedBox(size, roundness, kRoundedBoxSegments);
        case MeshShape::Box:
        case MeshShape::Mesh:
            break;
    }
    return MeshFactory::Box(size);
}

// Fills a stream buffer, growing it only when a frame needs more room, so steady frames do not
// reallocate driver memory.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    // The buffer stays bound to GL_ARRAY_BUFFER on return. The capacity passed in must belong to
    // this very buffer, or the size test would compare against another buffer's storage.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Half as much again is reserved, with a floor of 4096 bytes: a request for 1000 bytes
        // allocates 4096, and a later one for 5000 allocates 7500. Storage does not shrink.
        capacity = std::max<std::size_t>(bytes + bytes / 2, 4096);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

SpriteBatch::Vertex V(const Vec3& p, const Vec2& uv, const Vec4& c) {
    return {p, uv, c};
}

// Sets each switch that the blended and overlay states change, so it can follow either of them.
// The winding chosen here also holds for the transparent meshes, which turn culling back on later.
void UseOpaqueState() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors Z (see Camera), which turns outward counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Over the opaque scene: blended, depth tested but not written, seen from either side.
void UseBlendedState() {
    // Leaves the depth test as it was, so in the 3D pass it depends on UseOpaqueState having
    // enabled it.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that drawing over an opaque pixel keeps it opaque: a source
    // alpha of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// The user interface and the developer lines: blended over everything.
void UseOverlayState() {
    UseBlendedState();
    glDisable(GL_DEPTH_TEST);
}

// Draws count instances starting at index first of the instance buffer. The start is applied by
// moving the attribute pointers, because the instanced draw call used here has no parameter for a
// first instance.
void DrawInstances(const GpuMesh& mesh, const Mesh::SubMesh& s, GLuint instanceBuffer, std::size_t first,
                   std::size_t count) {
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer records whichever buffer is bound to GL_ARRAY_BUFFER at that moment,
    // so this bind must come before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // An Instance is 20 floats, or 80 bytes, so a batch starting at instance 3 begins at byte 240
    // and its colours at byte 304.
    const std::size_t base = first * sizeof(Instance);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + c * sizeof(Vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    // The last but one argument is a byte offset into the bound index buffer: a sub-mesh starting
    // at index 36 begins at byte 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(s.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
}

}  // namespace

// All GL state of the render system. The lists and maps are kept between frames so that their
// memory is reused; Render clears the lists as it refills them.
struct RenderSystem::Gpu {
    // Text of the latest failure. A later success does not clear it, so callers should look at the
    // returned result or at ready() first.
    std::string error;
    bool ready = false;
    GlProgram meshProgram;
    GlProgram spriteProgram;
    GpuTextures textures;
    // Fallback set handed to every texture lookup alongside the world's own library, which may be
    // absent.
    TextureLibrary builtins;
    // Set once the world's library has been walked. Textures added to the library afterwards are
    // fetched when something first draws them.
    bool libraryUploaded = false;

    GLuint fbo = 0;
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    // Size of the storage behind the offscreen framebuffer, at least 1 by 1 once EnsureTarget has
    // succeeded.
    glm::ivec2 targetSize{0, 0};

    GLuint instanceBuffer = 0;
    GLuint spriteVao = 0;
    GLuint spriteBuffer = 0;
    GLuint overlayVao = 0;
    GLuint overlayBuffer = 0;
    GLuint linesVao = 0;
    GLuint linesBuffer = 0;
    // Bytes allocated for each stream buffer, kept up to date by Stream. Each one is paired with
    // the buffer of the same prefix.
    std::size_t instanceCapacity = 0;
    std::size_t spriteCapacity = 0;
    std::size_t overlayCapacity = 0;
    std::size_t linesCapacity = 0;

    // Built-in shapes by kind, exact size and roundness. Entries stay until Gpu is destroyed, so
    // objects that differ only in their transform share a mesh, while each distinct size gets its
    // own.
    std::map<ShapeKey, std::unique_ptr<GpuMesh>> shapes;
    std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> libraryMeshes;
    // Maps a key to a position in batches. Positions are stored rather than pointers because the
    // vector may move its elements when it grows. Neither container is shrunk, so the positions
    // stay valid.
    std::map<BatchKey, std::size_t> batchIndex;
    std::vector<Batch> batches;
    std::vector<Instance> instanceData;

    // Kept apart from the effects because shadows are drawn with a depth offset and before the
    // transparent meshes.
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

    ~Gpu() {
        // The meshes delete their GL names in their own destructors. Zero names are ignored by GL,
        // so this also works after an Init that failed halfway.
        shapes.clear();
        libraryMeshes.clear();
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &spriteBuffer);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &overlayBuffer);
        glDeleteVertexArrays(1, &overlayVao);
        glDeleteBuffers(1, &linesBuffer);
        glDeleteVertexArrays(1, &linesVao);
    }

    // Returns false with error filled in if either shader program fails to build. Nothing else is
    // created in that case.
    bool Init() {
        if (!meshProgram.Build(kMeshVertex, kMeshFragment, &error))
            return false;
        if (!spriteProgram.Build(kSpriteVertex, kSpriteFragment, &error))
            return false;
        BuiltinTextures::PutInto(builtins);
        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteBuffer);
        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayBuffer);
        glGenVertexArrays(1, &linesVao);
        glGenBuffers(1, &linesBuffer);
        // The overlay and the developer lines have their own buffers: the 3D pass's triangles may still be
        // in flight.
        for (auto [vao, buffer] : {std::pair{spriteVao, spriteBuffer}, std::pair{overlayVao, overlayBuffer},
                                   std::pair{linesVao, linesBuffer}}) {
            // The vertex array remembers the buffer name along with the layout, so this is done
            // once. Stream may later give the buffer new storage without the pointers having to be
            // set again.
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffer);
            constexpr auto kStride = static_cast<GLsizei>(sizeof(SpriteBatch::Vertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(offsetof(SpriteBatch::Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(offsetof(SpriteBatch::Vertex, uv)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                                  reinterpret_cast<const void*>(offsetof(SpriteBatch::Vertex, color)));
        }
        glBindVertexArray(0);
        return true;
    }

    // A software driver builds its shader variants, and its mipmap path, on their first use, which made
    // the first frame of a scene a long one. One pixel drawn in each of the frame's states, with each kind
    // of texture, makes them before any frame.
    void WarmUp() {
        // Fetching every built-in texture here puts its upload before the first frame. The target
        // must already exist, since the draws below go to fbo; hence the constructor calls
        // EnsureTarget first.
        for (const auto& [name, entry] : builtins.entries())
            textures.Get(name, nullptr, builtins);
        TextureLibrary kinds;
        Image pixel;
        pixel.width = 2;
        pixel.height = 2;
        // Two by two pixels of four bytes each: 16 bytes of opaque white.
        pixel.rgba.assign(16, 255);
        kinds.Put("smooth", pixel, true);
        kinds.Put("pixel-art", pixel, false);
        // The two test textures go into a cache of their own, so their names do not enter the one
        // that frames use. Both the cache and the cube are gone when this function returns.
        GpuTextures scratch;
        GpuMesh cube;
        cube.Upload(MeshFactory::Box());
        const Instance one{Mat4{1.0f}, Vec4{1.0f}};
        Stream(instanceBuffer, instanceCapacity, &one, sizeof one);
        const Vec4 white{1.0f};
        const std::array<SpriteBatch::Vertex, 3> triangle{
            V({-1, -1, 0}, {0, 0}, white), V({1, -1, 0}, {1, 0}, white), V({0, 1, 0}, {0.5f, 1}, white)};
        Stream(spriteBuffer, spriteCapacity, triangle.data(), sizeof triangle);
        Stream(overlayBuffer, overlayCapacity, triangle.data(), sizeof triangle);
        Stream(linesBuffer, linesCapacity, triangle.data(), sizeof triangle);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        const Mat4 identity{1.0f};
        for (const char* kind : {"smooth", "pixel-art"}) {
            glBindTexture(GL_TEXTURE_2D, scratch.Get(kind, &kinds, builtins));
            meshProgram.Use();
            meshProgram.Set("uViewProj", identity);
            meshProgram.Set("uTexture", 0);
            UseOpaqueState();
            for (int textured : {0, 1}) {
                glUniform1i(meshProgram.Location("uTextured"), textured);
                DrawInstances(cube, cube.subMeshes.front(), instanceBuffer, 0, 1);
                UseBlendedState();
                // The same combination as the transparent mesh pass: blended, but with culling on.
                glEnable(GL_CULL_FACE);
                DrawInstances(cube, cube.subMeshes.front(), instanceBuffer, 0, 1);
                UseOpaqueState();
            }
            spriteProgram.Use();
            spriteProgram.Set("uViewProj", identity);
            spriteProgram.Set("uTexture", 0);
            UseBlendedState();
            glBindVertexArray(spriteVao);
            // Matches the shadow pass, followed by the plain blended draw of the effects.
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            UseOverlayState();
            glBindVertexArray(linesVao);
            glDrawArrays(GL_LINES, 0, 2);
            glBindVertexArray(overlayVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glBindVertexArray(0);
        // glClear respects the depth mask, and the overlay state left it off. Without this the
        // depth values of the test draws would remain in the target.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Waits for the driver to carry out all of the above, so that the cost falls here and not
        // in the first frame.
        glFinish();
    }

    // Makes the offscreen target match the given size, doing nothing if it already does. The
    // framebuffer is left bound only when it was rebuilt, so Render binds it itself.
    bool EnsureTarget(glm::ivec2 size) {
        // A window with a zero dimension still gets a valid target, which also keeps the aspect
        // ratio in Render from dividing by zero.
        size = glm::max(size, glm::ivec2{1, 1});
        if (fbo != 0 && size == targetSize)
            return true;
        if (fbo == 0) {
            glGenFramebuffers(1, &fbo);
            glGenRenderbuffers(1, &colorBuffer);
            glGenRenderbuffers(1, &depthBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        // New storage replaces the old under the same renderbuffer name, so a resize needs no
        // deletion.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error = "the offscreen frame is incomplete";
            return false;
        }
        targetSize = size;
        return true;
    }

    // Finds or creates the GL mesh for a renderer. Null means there is nothing to draw: no
    // library, an unknown name, or a mesh without indices. The pointer stays valid while Gpu
    // lives, because the maps hold the meshes through unique_ptr.
    const GpuMesh* Resolve(const MeshRenderer& renderer, const MeshLibrary* library) {
        if (renderer.shape == MeshShape::Mesh) {
            const MeshLibrary::Entry* entry = library != nullptr ? library->Find(renderer.mesh) : nullptr;
            if (entry == nullptr || entry->mesh == nullptr || entry->mesh->indices.empty())
                return nullptr;
            auto it = libraryMeshes.find(renderer.mesh);
            if (it == libraryMeshes.end())
                it = libraryMeshes.emplace(renderer.mesh, std::make_unique<GpuMesh>()).first;
            // A new GpuMesh has version 0, so the first upload depends on library versions being
            // other than 0. After that, a mesh is uploaded again only when its version differs.
            if (it->second->version != entry->version) {
                it->second->Upload(*entry->mesh);
                it->second->version = entry->version;
            }
            return it->second.get();
        }
        const bool rounded = renderer.shape == MeshShape::RoundedBox;
        // Roundness is set to zero for the other shapes, which ignore it, so two boxes that differ
        // only in roundness share one mesh.
        const ShapeKey key{static_cast<int>(renderer.shape), renderer.size.x, renderer.size.y,
                           renderer.size.z, rounded ? renderer.roundness : 0.0f};
        auto it = shapes.find(key);
        if (it == shapes.end()) {
            auto gpu = std::make_unique<GpuMesh>();
            gpu->Upload(MakeShape(renderer.shape, renderer.size, renderer.roundness));
            it = shapes.emplace(key, std::move(gpu)).first;
        }
        return it->second.get();
    }

    // The returned reference is good only until the next call, which may add a batch and move the
    // vector. Colour is not part of the key, since it travels with each instance.
    Batch& BatchFor(const GpuMesh* mesh, int subMesh, const Material& material) {
        // An alpha below 0.999 makes a material transparent even without its flag. The same mesh
        // drawn at alpha 1 and at 0.5 therefore ends up in two batches, one for each pass.
        BatchKey key{mesh, subMesh, material.texture, material.transparent || material.color.a < 0.999f};
        auto it = batchIndex.find(key);
        if (it == batchIndex.end()) {
            it = batchIndex.emplace(key, batches.size()).first;
            Batch b;
            b.mesh = mesh;
            b.subMesh = subMesh;
            b.texture = material.texture;
            b.transparent = std::get<3>(key);
            batches.push_back(std::move(b));
        }
        return batches[it->second];
    }

    // An empty name stands for the plain white texture, which leaves vertex colours unchanged when
    // multiplied.
    GLuint Texture(std::string_view name, const TextureLibrary* library) {
        return textures.Get(name.empty() ? TextureLibrary::kWhite : name, library, builtins);
    }

    // Expects the sprite program and the right vertex array to be bound already. Every three
    // vertices make one triangle, so a quad of 6 adds 2 to the statistics.
    void DrawSprites(GLint first, GLsizei count, GLuint texture) {
        if (count <= 0)
            return;
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, first, count);
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }
};

// The window is kept as a pointer and must outlive this object. The && matters: the target is
// created only once the shaders have built, and the warm-up needs both.
RenderSystem::RenderSystem(Window& window) : window_(&window), gpu_(std::make_unique<Gpu>()) {
    gpu_->ready = gpu_->Init() && gpu_->EnsureTarget(window.drawableSize());
    if (gpu_->ready)
        gpu_->WarmUp();
}

// Defined here because destroying the unique_ptr needs the complete Gpu type.
RenderSystem::~RenderSystem() = default;

bool RenderSystem::ready() const {
    return gpu_->ready;
}

const std::string& RenderSystem::error() const {
    return gpu_->error;
}

// Counts from the latest Render. They are reset at its start, before its early return, so a
// skipped frame reports zeros.
const RenderStats& RenderSystem::stats() const {
    return gpu_->stats;
}

glm::ivec2 RenderSystem::frameSize() const {
    return gpu_->targetSize;
}

// Gives the world a draw list unless it already has one, so an existing list is kept. Render reads
// it for the overlay.
void RenderSystem::OnAdded(World& world) {
    if (world.Find<DrawList2D>() == nullptr)
        world.Own(std::make_unique<DrawList2D>());
}

void RenderSystem::OnRender(World& world) {
    Render(world);
    Present();
}

// Draws into the offscreen target only; nothing reaches the window until Present. Without a camera
// the 3D part is skipped, but the clear and the 2D overlay still happen.
void RenderSystem::Render(World& world) {
    Gpu& g = *gpu_;
    g.stats = {};
    if (!g.ready || !g.EnsureTarget(window_->drawableSize()))
        return;
    const glm::ivec2 size = g.targetSize;
    const Vec2 sizeF{static_cast<float>(size.x), static_cast<float>(size.y)};
    const TextureLibrary* library = world.Find<TextureLibrary>();
    const MaterialLibrary* materials = world.Find<MaterialLibrary>();
    const MeshLibrary* meshes = world.Find<MeshLibrary>();
    if (library != nullptr && !g.libraryUploaded) {
        // What the library holds by the first frame (the font atlas, the flag sheet, screen art) goes up
        // now, in a frame that shows little, rather than in the first frame of the scene that shows it.
        for (const auto& [name, entry] : library->entries())
            g.Texture(name, library);
        g.libraryUploaded = true;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glViewport(0, 0, size.x, size.y);
    Camera* camera = Camera::Main(world);
    const Vec4 clear = camera != nullptr ? camera->clearColor : Vec4{0.1f, 0.1f, 0.12f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // A masked depth buffer would not be cleared, so writing must be on before glClear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    if (camera != nullptr) {
        const Mat4 viewProj = camera->ProjectionMatrix(sizeF.x / sizeF.y) * camera->ViewMatrix();
        const Vec3 eye = camera->transform().position();
        const Vec3 camRight = camera->transform().right();
        const Vec3 camUp = camera->transform().up();

        // Meshes, gathered into one instance list per mesh and material.
        for (Batch& b : g.batches)
            b.instances.clear();
        for (MeshRenderer* renderer : world.FindComponents<MeshRenderer>()) {
            const GpuMesh* mesh = g.Resolve(*renderer, meshes);
            if (mesh == nullptr)
                continue;
            const Mat4& model = renderer->transform().localToWorldMatrix();
            // Measured to the object's origin, the translation column of its matrix, not to its
            // nearest surface.
            const float distance = math::Distance(eye, Vec3{model[3]});
            static const Material kDefault;
            for (int s = 0; s < static_cast<int>(mesh->subMeshes.size()); ++s) {
                // Sub-meshes beyond the material list reuse the last material: with two materials,
                // sub-mesh 2 takes slot 1. For an empty list the subtraction wraps to the largest
                // value, so slot is just s, and the next line picks the default material without
                // using it.
                const std::size_t slot =
                    std::min(static_cast<std::size_t>(s), renderer->materials.size() - 1);
                const Material& own = renderer->materials.empty() ? kDefault : renderer->materials[slot];
                const Material& material = materials != nullptr ? materials->Resolve(own) : own;
                Batch& batch = g.BatchFor(mesh, s, material);
                // The distances still hold last frame's values, so the first instance overwrites
                // them before the minimum and maximum are taken.
                if (batch.instances.empty()) {
                    batch.farthest = distance;
                    batch.nearest = distance;
                }
                batch.farthest = std::max(batch.farthest, distance);
                batch.nearest = std::min(batch.nearest, distance);
                batch.instances.push_back({model, material.color});
                ++g.stats.meshInstances;
            }
        }
        // Opaque first, near to far so hidden fragments fail the depth test early; then the transparent
        // ones far to near over them.
        std::vector<Batch*> order;
        for (Batch& b : g.batches) {
            if (!b.instances.empty())
                order.push_back(&b);
        }
        // Whole batches are ordered, not single instances: a transparent batch whose farthest
        // instance is 12 away is drawn before one at 8. Within a batch the instances keep the
        // order in which they were gathered.
        std::sort(order.begin(), order.end(), [](const Batch* a, const Batch* b) {
            if (a->transparent != b->transparent)
                return !a->transparent;
            if (a->transparent)
                return a->farthest > b->farthest;
            return a->nearest < b->nearest;
        });
        g.instanceData.clear();
        for (Batch* b : order) {
            // Batches of 3 and 5 instances start at 0 and 3 in the shared array, so all of them go
            // up in one upload.
            b->firstInstance = g.instanceData.size();
            g.instanceData.insert(g.instanceData.end(), b->instances.begin(), b->instances.end());
        }
        Stream(g.instanceBuffer, g.instanceCapacity, g.instanceData.data(),
               g.instanceData.size() * sizeof(Instance));

        // Blob shadows, trails, particles and labels, gathered before anything is drawn so one upload serves.
        g.shadows.Clear();
        g.outlines.Clear();
        g.effects.Clear();
        for (BlobShadow* blob : world.FindComponents<BlobShadow>()) {
            const float alpha = blob->CurrentOpacity();
            const float r = blob->CurrentRadius();
            if (alpha <= 0.0f || r <= 0.0f)
                continue;
            const Vec3 p = blob->transform().position();
            // The shadow follows the object in x and z but lies at the configured ground height.
            // The small lift keeps the quad from sharing the exact depth of the floor.
            const float y = blob->groundY + 0.02f;
            const Vec4 c{0.0f, 0.0f, 0.0f, alpha};
            g.shadows.AddQuad(BuiltinTextures::kBlob, V({p.x - r, y, p.z - r}, {0, 0}, c),
                              V({p.x + r, y, p.z - r}, {1, 0}, c), V({p.x + r, y, p.z + r}, {1, 1}, c),
                              V({p.x - r, y, p.z + r}, {0, 1}, c));
        }
        const float now = world.time().time;
        std::vector<Trail::Point> ribbon;
        for (Trail* trail : world.FindComponents<Trail>()) {
            // A copy, so that the live end point can be added without touching the trail's
            // recorded points.
            ribbon.assign(trail->points().begin(), trail->points().end());
            // The ribbon ends at the object, between recorded points too.
            const Vec3 head = trail->transform().position();
            // The distance test avoids adding a second point at the same place while the object
            // stands still.
            if (trail->emitting && !ribbon.empty() && math::Distance(ribbon.back().position, head) > 1e-4f)
                ribbon.push_back({head, now});
            if (ribbon.size() < 2)
                continue;
            auto& out = g.effects.For(TextureLibrary::kWhite);
            Vec3 prevL{0.0f};
            Vec3 prevR{0.0f};
            Vec4 prevC{0.0f};
            for (std::size_t i = 0; i < ribbon.size(); ++i) {
                // The direction at a point runs from its predecessor to its successor, which
                // smooths corners. The first and last points use themselves for the missing
                // neighbour, so their direction comes from one segment.
                const Vec3 before = ribbon[i > 0 ? i - 1 : i].position;
                const Vec3 after = ribbon[i + 1 < ribbon.size() ? i + 1 : i].position;
                const float fresh = trail->Freshness(ribbon[i], now);
                // The cross product is perpendicular to both the trail and the line to the eye, so
                // the ribbon turns its flat side to the camera.
                Vec3 side = glm::cross(after - before, eye - ribbon[i].position);
                // Freshness narrows the ribbon as well as fading it: a width of 0.4 at freshness
                // 0.5 reaches 0.1 to each side.
                side = math::Normalized(side) * (trail->width * 0.5f * fresh);
                const Vec3 l = ribbon[i].position - side;
                const Vec3 r = ribbon[i].position + side;
                Vec4 c = trail->color;
                c.a *= fresh;
                // Each point after the first closes a quad with the one before it, as two
                // triangles. Four points give three quads, or 18 vertices.
                if (i > 0) {
                    out.insert(out.end(), {V(prevL, {0, 0}, prevC), V(prevR, {1, 0}, prevC), V(r, {1, 1}, c),
                                           V(prevL, {0, 0}, prevC), V(r, {1, 1}, c), V(l, {0, 1}, c)});
                }
                prevL = l;
                prevR = r;
                prevC = c;
            }
        }
        for (ParticleBurst* burst : world.FindComponents<ParticleBurst>()) {
            std::string_view texture = TextureLibrary::kWhite;
            // Height relative to width. Particles that use the white texture are flat rectangles:
            // a size of 0.2 gives 0.2 by 0.12. The disc and star presets stay square so their
            // pictures are not squashed.
            float aspect = 0.6f;
            if (burst->preset == ParticlePreset::Splash) {
                texture = BuiltinTextures::kDisc;
                aspect = 1.0f;
            } else if (burst->preset == ParticlePreset::StarBurst) {
                texture = BuiltinTextures::kStar;
                aspect = 1.0f;
            }
            for (const ParticleBurst::Particle& p : burst->particles()) {
                const float angle = glm::radians(p.rotation);
                const float half = p.size * 0.5f;
                // The quad's axes are the camera's right and up vectors turned by the particle's
                // rotation, so it faces the view and spins within that plane.
                const Vec3 ax = (camRight * std::cos(angle) + camUp * std::sin(angle)) * half;
                const Vec3 ay = (camUp * std::cos(angle) - camRight * std::sin(angle)) * (half * aspect);
                Vec4 c = p.color;
                const float left = 1.0f - p.age / std::max(p.lifetime, 1e-3f);
                // Full strength until the last third of the lifetime, then a linear fade: at age
                // 1.25 of 1.5, a sixth is left and the alpha is halved. The lower bound on the
                // lifetime above prevents a division by zero.
                c.a *= std::clamp(left * 3.0f, 0.0f, 1.0f);
                g.effects.AddQuad(texture, V(p.position - ax + ay, {0, 0}, c),
                                  V(p.position + ax + ay, {1, 0}, c), V(p.position + ax - ay, {1, 1}, c),
                                  V(p.position - ax - ay, {0, 1}, c));
                ++g.stats.particles;
            }
        }
        const TextResources* text = world.Find<TextResources>();
        for (WorldText* label : world.FindComponents<WorldText>()) {
            // The code below uses text without a check of its own, so it relies on a layout with
            // quads being returned only when text resources exist.
            const TextLayoutResult* layout = label->Layout(text);
            if (layout == nullptr || layout->quads.empty())
                continue;
            ++g.stats.labels;
            const Vec3 anchor = label->transform().position() + label->offset;
            // Converts layout pixels to world units: something kLayoutPixels high in the layout
            // becomes label->size high in the world.
            const float scale = label->size / WorldText::kLayoutPixels;
            auto place = [&](const TextQuad& q, const Vec4& color, SpriteBatch& batch) {
                const Vec2 mn = q.min;
                const Vec2 mx = q.max;
                auto at = [&](float x, float y) {
                    // Layout y runs downwards while camUp points up, hence the minus.
                    return anchor + camRight * (x * scale) - camUp * (y * scale);
                };
                batch.AddQuad(q.texture, V(at(mn.x, mn.y), q.uvMin, color),
                              V(at(mx.x, mn.y), {q.uvMax.x, q.uvMin.y}, color),
                              V(at(mx.x, mx.y), q.uvMax, color),
                              V(at(mn.x, mx.y), {q.uvMin.x, q.uvMax.y}, color));
            };
            // The width is given relative to the label's size, so it is scaled to layout pixels
            // here and the outline grows with the label.
            const float outline = label->outlineWidth * WorldText::kLayoutPixels;
            if (outline > 0.0f) {
                for (const TextQuad& q : layout->quads) {
                    if (q.sprite)
                        continue;
                    Vec4 c = label->outlineColor;
                    // The outline fades with its text: an outline alpha of 1, a quad alpha of 0.5
                    // and a label alpha of 0.8 give 0.4.
                    c.a *= q.color.a * label->color.a;
                    place(text->font().OutlineOf(q, outline), c, g.outlines);
                }
            }
            for (const TextQuad& q : layout->quads) {
                if (q.sprite)
                    place(q, Vec4{1, 1, 1, q.color.a * label->color.a}, g.effects);
                else
                    place(text->font().Grown(q, FontAtlas::kDrawMargin), q.color * label->color, g.effects);
            }
        }

        // One upload for every unlit triangle of the 3D pass.
        g.spriteData.clear();
        std::vector<SpriteRange> shadowRanges;
        std::vector<SpriteRange> effectRanges;
        // Copies each non-empty group into the shared vertex list and records where it landed.
        // With 12 shadow vertices followed by 24 for outlines, the effects start at vertex 36.
        auto append = [&](const SpriteBatch& batch, std::vector<SpriteRange>& ranges) {
            for (const SpriteBatch::Group& group : batch.groups()) {
                if (group.vertices.empty())
                    continue;
                ranges.push_back({g.Texture(group.texture, library), static_cast<GLint>(g.spriteData.size()),
                                  static_cast<GLsizei>(group.vertices.size())});
                g.spriteData.insert(g.spriteData.end(), group.vertices.begin(), group.vertices.end());
            }
        };
        append(g.shadows, shadowRanges);
        // Outlines and effects share one list of ranges, and the order of these two calls is their
        // drawing order.
        append(g.outlines, effectRanges);
        append(g.effects, effectRanges);

        UseOpaqueState();
        g.meshProgram.Use();
        g.meshProgram.Set("uViewProj", viewProj);
        g.meshProgram.Set("uTexture", 0);
        g.meshProgram.Set("uCameraPosition", eye);
        // A world without a Light still gets lit: the colours and intensity come from a
        // default-constructed Light, and the direction from the fixed vector below, which points
        // mostly downwards.
        const Light* light = world.FindComponent<Light>();
        const Light defaults;
        const Vec3 lightDir = light != nullptr ? light->direction() : math::Normalized({0.4f, -1.0f, 0.6f});
        const Light& l = light != nullptr ? *light : defaults;
        g.meshProgram.Set("uLightDirection", lightDir);
        g.meshProgram.Set("uLightColor", Vec3{l.color} * l.intensity);
        g.meshProgram.Set("uSkyColor", Vec3{l.skyColor});
        g.meshProgram.Set("uGroundColor", Vec3{l.groundColor});

        auto drawBatch = [&](const Batch& b) {
            // Set for every batch, because the uniform keeps its value from the previous draw.
            glUniform1i(g.meshProgram.Location("uTextured"), b.texture.empty() ? 0 : 1);
            if (!b.texture.empty())
                glBindTexture(GL_TEXTURE_2D, g.Texture(b.texture, library));
            const Mesh::SubMesh& s = b.mesh->subMeshes[static_cast<std::size_t>(b.subMesh)];
            DrawInstances(*b.mesh, s, g.instanceBuffer, b.firstInstance, b.instances.size());
            ++g.stats.drawCalls;
            ++g.stats.meshBatches;
            // Integer division per instance: 36 indices drawn 10 times count as 120 triangles.
            g.stats.triangles += static_cast<int>(s.indexCount / 3 * b.instances.size());
        };
        auto drawSprites = [&](const std::vector<SpriteRange>& ranges) {
            // Program and vertex array are bound on every call, because mesh draws run between the
            // shadows and the effects and replace both.
            g.spriteProgram.Use();
            g.spriteProgram.Set("uViewProj", viewProj);
            g.spriteProgram.Set("uTexture", 0);
            glBindVertexArray(g.spriteVao);
            for (const SpriteRange& r : ranges)
                g.DrawSprites(r.first, r.count, r.texture);
        };

        // Sorting put the transparent batches last, so this iterator splits the order into the two
        // passes.
        auto firstTransparent =
            std::find_if(order.begin(), order.end(), [](const Batch* b) { return b->transparent; });
        for (auto it = order.begin(); it != firstTransparent; ++it)
            drawBatch(**it);

        // Must come before the first drawSprites call, since the ranges index into this data.
        Stream(g.spriteBuffer, g.spriteCapacity, g.spriteData.data(),
               g.spriteData.size() * sizeof(SpriteBatch::Vertex));

        // Ribbons, billboards and shadow quads are seen from either side.
        UseBlendedState();
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the shadows towards the viewer in the depth test, so they win
        // against the floor they lie on. The offset is switched off again so that it does not
        // affect the effects.
        glPolygonOffset(-1.0f, -4.0f);
        drawSprites(shadowRanges);
        glDisable(GL_POLYGON_OFFSET_FILL);

        if (firstTransparent != order.end()) {
            // The blended state turned culling off. With depth writes off as well, a transparent
            // mesh's back faces would blend into its front without this.
            glEnable(GL_CULL_FACE);
            // Only the program has to be bound again; its camera and light uniforms still hold the
            // values set before the opaque pass.
            g.meshProgram.Use();
            for (auto it = firstTransparent; it != order.end(); ++it)
                drawBatch(**it);
            glDisable(GL_CULL_FACE);
        }
        drawSprites(effectRanges);

        // Developer lines, over the scene so that what they mark on the floor stays visible.
        if (const DebugLines* lines = world.Find<DebugLines>(); lines != nullptr && lines->lineCount() > 0) {
            g.lineData.clear();
            for (const DebugLines::Line& line : lines->lines()) {
                // Both ends sample the middle of the white texture, so the line takes its colour
                // from the vertices alone.
                g.lineData.push_back(V(line.from, {0.5f, 0.5f}, line.color));
                g.lineData.push_back(V(line.to, {0.5f, 0.5f}, line.color));
            }
            UseOverlayState();
            g.spriteProgram.Use();
            g.spriteProgram.Set("uViewProj", viewProj);
            g.spriteProgram.Set("uTexture", 0);
            glBindVertexArray(g.linesVao);
            Stream(g.linesBuffer, g.linesCapacity, g.lineData.data(),
                   g.lineData.size() * sizeof(SpriteBatch::Vertex));
            glBindTexture(GL_TEXTURE_2D, g.Texture(TextureLibrary::kWhite, library));
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(g.lineData.size()));
            ++g.stats.drawCalls;
            g.stats.debugLines = static_cast<int>(lines->lineCount());
        }
    }

    // The user interface, in pixels, over everything.
    if (const DrawList2D* list = world.Find<DrawList2D>(); list != nullptr && !list->vertices.empty()) {
        g.overlay.clear();
        std::vector<SpriteRange> ranges;
        for (const DrawList2D::Batch& b : list->batches) {
            // A batch that claims more vertices than the list holds is cut short: one starting at
            // 90 with 12 vertices, in a list of 96, draws 6. One that starts at or past the end is
            // skipped.
            const std::size_t end = std::min(b.firstVertex + b.vertexCount, list->vertices.size());
            if (b.firstVertex >= end)
                continue;
            const GLuint texture = g.Texture(b.texture, library);
            // Neighbouring batches with the same texture become one draw call: runs of 6 and 12
            // vertices are drawn as 18. Only the latest range is compared, so elements keep their
            // painting order.
            if (!ranges.empty() && ranges.back().texture == texture &&
                ranges.back().first + ranges.back().count == static_cast<GLint>(g.overlay.size())) {
                ranges.back().count += static_cast<GLsizei>(end - b.firstVertex);
            } else {
                ranges.push_back({texture, static_cast<GLint>(g.overlay.size()),
                                  static_cast<GLsizei>(end - b.firstVertex)});
            }
            for (std::size_t i = b.firstVertex; i < end; ++i) {
                const DrawList2D::Vertex& v = list->vertices[i];
                g.overlay.push_back({{v.position, 0.0f}, v.uv, v.color});
            }
        }
        UseOverlayState();
        g.spriteProgram.Use();
        // One unit is one pixel of the target. Passing the height as bottom and 0 as top puts the
        // origin in the upper left corner with y running down.
        g.spriteProgram.Set("uViewProj", glm::ortho(0.0f, sizeF.x, sizeF.y, 0.0f, -1.0f, 1.0f));
        g.spriteProgram.Set("uTexture", 0);
        glBindVertexArray(g.overlayVao);
        Stream(g.overlayBuffer, g.overlayCapacity, g.overlay.data(),
               g.overlay.size() * sizeof(SpriteBatch::Vertex));
        for (const SpriteRange& r : ranges)
            g.DrawSprites(r.first, r.count, r.texture);
    }
    glBindVertexArray(0);
    // Leaves blending and the depth mask in the state the next frame's clear and opaque pass start
    // from.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Shows the result of the latest Render. The window size is read again here, so if it changed
// since then the picture is stretched to fit with nearest sampling.
void RenderSystem::Present() {
    Gpu& g = *gpu_;
    if (!g.ready)
        return;
    const glm::ivec2 out = window_->drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, g.targetSize.x, g.targetSize.y, 0, 0, out.x, out.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    // Binding GL_FRAMEBUFFER sets the read and the draw side together, which undoes both binds
    // above.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->SwapBuffers();
}

// Blocks until the driver has finished every command issued so far.
void RenderSystem::WaitForGpu() const {
    if (gpu_->ready)
        glFinish();
}

// Reads the offscreen target, not the window, so it works both before and after Present. Returns
// an empty image if the renderer is not ready.
Image RenderSystem::CaptureFrame() const {
    const Gpu& g = *gpu_;
    Image image;
    if (!g.ready || g.fbo == 0)
        return image;
    image.width = g.targetSize.x;
    image.height = g.targetSize.y;
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    // Rows are then packed without padding, which matches the row size used for the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        // GL delivers the bottom row first and images start at the top. In a picture 3 rows high,
        // output row 0 comes from row 2 of the read-back.
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    // The frame is opaque whatever blending left in its alpha.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

// Writes the latest rendered frame as a PNG. On failure it returns false and puts the reason in
// error(), both when there is no frame and when the file cannot be written.
bool RenderSystem::SaveScreenshot(const std::string& path) {
    const Image image = CaptureFrame();
    if (image.empty()) {
        gpu_->error = "no frame to save";
        return false;
    }
    // The last argument is the length of a row in bytes: four per pixel, without padding, as
    // CaptureFrame packs them.
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        gpu_->error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
