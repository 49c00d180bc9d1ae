/*
 * Builds and owns the GL resources a frame draws with: shader programs, mesh buffers, streamed
 * vertex buffers and the offscreen target. Init compiles the programs and records the sprite
 * vertex layouts, EnsureTarget sizes the framebuffer, and WarmUp draws into it, so it belongs
 * after both. While a frame is gathered, Resolve turns a renderer into an uploaded mesh and
 * BatchFor finds the list its instance joins; Stream then uploads the instances, and DrawInstances
 * draws a slice of them. The Use...State functions build on each other, with the opaque state as
 * the baseline. All of it, destructors included, needs the GL context to be current.
 */
#include "engine/render/RenderGpu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/BuiltinTextures.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

using draw::Batch;
using draw::BatchKey;
using draw::GpuMesh;
using draw::Instance;
using draw::ShapeKey;
using draw::Stream;
using draw::UseBlendedState;
using draw::UseOpaqueState;
using draw::UseOverlayState;
using draw::V;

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

// The highlight is added after the texture multiply, so a dark texture does not dim it. Alpha
// comes from the texture and instance colour alone.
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

// Positions arrive already in the space uViewProj expects, with no model matrix, so the same
// program serves world-space sprites and lines as well as the interface in pixels.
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

// Fragments with alpha below 0.004 are dropped before blending; that covers 1/255 (about 0.0039),
// while 2/255 is still drawn.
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

// Tessellation for the game's low-poly look, finer for larger shapes: smooth enough at phone sizes and
// cheap to draw fifteen characters of (small parts such as eyes need few triangles).
constexpr int kRoundedBoxSegments = 2;

int SegmentsFor(float diameter) {
    return std::clamp(static_cast<int>(std::lround(10.0f + 8.0f * diameter)), 8, 32);
}

// Two thirds of the segments, in integer arithmetic: diameter 1 gives 18 * 2 / 3 = 12 rings, and
// the largest shapes, with 32 segments, give 21, clamped to 20.
int RingsFor(float diameter) {
    return std::clamp(SegmentsFor(diameter) * 2 / 3, 6, 20);
}

// Round shapes read size.x as their diameter, and Capsule and Cylinder take size.y as well. Plane
// uses x and z and ignores y. Roundness matters to RoundedBox alone, which is why Resolve leaves
// it out of the key for the others.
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
            // A disc's outline is its whole silhouette, so it gets twice the segments: 36 at
            // diameter 1, at most 64.
            return MeshFactory::Disc(d, SegmentsFor(d) * 2);
        case MeshShape::RoundedBox:
            return MeshFactory::RoundedBox(size, roundness, kRoundedBoxSegments);
        case MeshShape::Box:
        // Resolve handles library meshes before it gets here, so this case only completes the
        // switch; it would yield a plain box.
        case MeshShape::Mesh:
            break;
    }
    return MeshFactory::Box(size);
}

}  // namespace

namespace draw {

// GL ignores the name 0 in these calls, so a mesh that was never uploaded is destroyed without
// effect. Copying is disabled because two owners would delete the same names.
GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

// Can be called again on the same object to replace its contents: the GL names are generated once
// and then reused, so pointers to this GpuMesh held in batch keys keep their meaning.
void GpuMesh::Upload(const Mesh& mesh) {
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
    // Locations 3 to 6 are the four columns of iModel and 7 is iColor. Divisor 1 advances them
    // once per instance instead of once per vertex. Their pointers are left to DrawInstances,
    // since they depend on where a batch starts.
    for (GLuint i = 3; i <= 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    // The element buffer binding is stored in the vertex array, so this has to happen while vao is
    // bound; DrawInstances then needs to bind only the vertex array to get the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Unbinding keeps a later element buffer bind from changing this mesh's vertex array.
    glBindVertexArray(0);
    subMeshes.clear();
    for (int i = 0; i < mesh.subMeshCount(); ++i) {
        Mesh::SubMesh s = mesh.GetSubMesh(i);
        // A range beyond the index list would read past the buffer: clamp it.
        const auto total = static_cast<std::uint32_t>(mesh.indices.size());
        s.firstIndex = std::min(s.firstIndex, total);
        // The start is clamped first so that this unsigned subtraction cannot wrap. With 36
        // indices, a range starting at 30 with count 12 becomes 30 and 6, and one starting at 40
        // becomes 36 and 0, which draws nothing.
        s.indexCount = std::min(s.indexCount, total - s.firstIndex);
        subMeshes.push_back(s);
    }
    triangles = mesh.triangleCount();
}

// Fills a stream buffer, growing it only when a frame needs more room, so steady frames do not
// reallocate driver memory.
void Stream(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        // Half as much again is reserved: 6000 bytes allocate 9000, so a later 8000 fits without
        // reallocating, and small requests get 4096. Reallocating discards the old contents, which
        // is harmless because the data is always written from offset 0. The buffer name stays the
        // same, so vertex arrays that refer to it remain valid.
        capacity = std::max<std::size_t>(bytes + bytes / 2, 4096);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Sets every switch the blended and overlay states change, so it can follow either of them. Those
// two set only their differences and rely on what came before.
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
    // Depth testing is not touched here: after UseOverlayState it stays off until UseOpaqueState
    // turns it on again.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target keeps its coverage: drawing alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// The user interface and the developer lines: blended over everything.
void UseOverlayState() {
    UseBlendedState();
    glDisable(GL_DEPTH_TEST);
}

// Draws count instances starting at first. GL 3.3 has no base-instance argument for instanced
// draws, so the per-instance attribute pointers are moved to the batch's first instance before
// each draw. The instance data must already be in instanceBuffer.
void DrawInstances(const GpuMesh& mesh, const Mesh::SubMesh& s, GLuint instanceBuffer, std::size_t first,
                   std::size_t count) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // With 80-byte instances, a batch starting at instance 3 has its matrix at byte 240 and its
    // colour at 304.
    const std::size_t base = first * sizeof(Instance);
    constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
    for (GLuint c = 0; c < 4; ++c) {
        // The pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, hence the
        // bind above. A mat4 attribute takes four consecutive locations, one per column.
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(base + c * sizeof(Vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(s.firstIndex * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(count));
}

}  // namespace draw

// Names still at 0 are ignored by GL, so this also works when Init stopped early or EnsureTarget
// never ran.
RenderSystem::Gpu::~Gpu() {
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

// On a shader failure, returns false with the reason in error and before any buffer is generated.
bool RenderSystem::Gpu::Init() {
    if (!meshProgram.Build(kMeshVertex, kMeshFragment, &error))
        return false;
    if (!spriteProgram.Build(kSpriteVertex, kSpriteFragment, &error))
        return false;
    BuiltinTextures::PutInto(builtins);
    // The instance buffer gets no vertex array of its own, because its attributes live in the
    // vertex array of each mesh.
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
        // Each vertex array remembers its buffer through the pointer calls, so drawing later needs
        // only the vertex array bound. All three share the SpriteBatch vertex layout and the
        // sprite program.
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
void RenderSystem::Gpu::WarmUp() {
    for (const auto& [name, entry] : builtins.entries())
        textures.Get(name, nullptr, builtins);
    TextureLibrary kinds;
    Image pixel;
    pixel.width = 2;
    pixel.height = 2;
    // 2 x 2 pixels of four bytes each, all opaque white.
    pixel.rgba.assign(16, 255);
    kinds.Put("smooth", pixel, true);
    kinds.Put("pixel-art", pixel, false);
    // A separate cache, so the two test names never enter the textures member that frames use.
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
    // A one-pixel viewport keeps the fragment work of these draws minimal.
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
            // UseBlendedState turns culling off, but DrawScene draws transparent meshes with it
            // on, so the same combination is exercised here.
            glEnable(GL_CULL_FACE);
            DrawInstances(cube, cube.subMeshes.front(), instanceBuffer, 0, 1);
            UseOpaqueState();
        }
        spriteProgram.Use();
        spriteProgram.Set("uViewProj", identity);
        spriteProgram.Set("uTexture", 0);
        UseBlendedState();
        glBindVertexArray(spriteVao);
        // The same polygon offset as the shadow pass of DrawScene, then the plain blended state of
        // the effects.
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
    // glClear obeys the depth mask, which the blended states left off; without this the depth
    // buffer would keep what was drawn here.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Waits for the queued work, so that its cost is paid here and not in the first frame.
    glFinish();
}

bool RenderSystem::Gpu::EnsureTarget(glm::ivec2 size) {
    // An attachment with zero width or height makes a framebuffer incomplete, so a 0 x 0 request
    // becomes 1 x 1.
    size = glm::max(size, glm::ivec2{1, 1});
    // The early return leaves the current framebuffer binding alone, whereas a rebuild leaves fbo
    // bound; callers should bind what they need themselves.
    if (fbo != 0 && size == targetSize)
        return true;
    if (fbo == 0) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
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

// Returns null when a library mesh is absent or has no indices, and GatherMeshes then skips the
// renderer. Built-in shapes are generated on first use and shared by every renderer with the same
// key. The unique_ptr keeps a mesh's address stable as the maps grow, which batch keys depend on.
const GpuMesh* RenderSystem::Gpu::Resolve(const MeshRenderer& renderer, const MeshLibrary* library) {
    if (renderer.shape == MeshShape::Mesh) {
        const MeshLibrary::Entry* entry = library != nullptr ? library->Find(renderer.mesh) : nullptr;
        if (entry == nullptr || entry->mesh == nullptr || entry->mesh->indices.empty())
            return nullptr;
        auto it = libraryMeshes.find(renderer.mesh);
        if (it == libraryMeshes.end())
            it = libraryMeshes.emplace(renderer.mesh, std::make_unique<GpuMesh>()).first;
        // Uploads only when the library's version differs from the one last uploaded, and into the
        // same GpuMesh, so existing batches pick up the new geometry.
        if (it->second->version != entry->version) {
            it->second->Upload(*entry->mesh);
            it->second->version = entry->version;
        }
        return it->second.get();
    }
    const bool rounded = renderer.shape == MeshShape::RoundedBox;
    // Sizes are compared exactly: widths 1.0 and 1.01 make two meshes. Roundness counts only for
    // rounded boxes, so two plain boxes that differ in it alone share one.
    const ShapeKey key{static_cast<int>(renderer.shape), renderer.size.x, renderer.size.y, renderer.size.z,
                       rounded ? renderer.roundness : 0.0f};
    auto it = shapes.find(key);
    if (it == shapes.end()) {
        auto gpu = std::make_unique<GpuMesh>();
        gpu->Upload(MakeShape(renderer.shape, renderer.size, renderer.roundness));
        it = shapes.emplace(key, std::move(gpu)).first;
    }
    return it->second.get();
}

// The returned reference is good only until the next call, because adding a batch may move the
// vector; for the same reason batchIndex stores positions and not pointers.
Batch& RenderSystem::Gpu::BatchFor(const GpuMesh* mesh, int subMesh, const Material& material) {
    // Colour stays out of the key because it travels per instance, so a red and a blue opaque cube
    // share a draw call. Alpha 0.99 makes a batch transparent; 0.9995 still counts as opaque.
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

GLuint RenderSystem::Gpu::Texture(std::string_view name, const TextureLibrary* library) {
    // An empty name selects the white texture, so the multiply in the sprite shader leaves the
    // vertex colour as it is.
    return textures.Get(name.empty() ? TextureLibrary::kWhite : name, library, builtins);
}

// The caller must have the sprite program, its uniforms and the right vertex array in place. Both
// first and count are in vertices: 12 of them count as 4 triangles.
void RenderSystem::Gpu::DrawSprites(GLint first, GLsizei count, GLuint texture) {
    if (count <= 0)
        return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats.drawCalls;
    stats.triangles += count / 3;
}

}  // namespace engine
