#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <vector>

#include "engine/core/DrawList2D.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderGpu.h"
#include "engine/render/Window.h"

// The frame's passes are split by what they draw: RenderGpu.cpp holds the GL resources, RenderScene.cpp
// the meshes, RenderEffects.cpp shadows, trails, particles and labels, RenderOverlay.cpp the developer
// lines and the user interface.

namespace engine {

RenderSystem::RenderSystem(Window& window) : window_(&window), gpu_(std::make_unique<Gpu>()) {
    gpu_->ready = gpu_->Init() && gpu_->EnsureTarget(window.drawableSize());
    if (gpu_->ready)
        gpu_->WarmUp();
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::ready() const {
    return gpu_->ready;
}

const std::string& RenderSystem::error() const {
    return gpu_->error;
}

const RenderStats& RenderSystem::stats() const {
    return gpu_->stats;
}

glm::ivec2 RenderSystem::frameSize() const {
    return gpu_->targetSize;
}

void RenderSystem::OnAdded(World& world) {
    if (world.Find<DrawList2D>() == nullptr)
        world.Own(std::make_unique<DrawList2D>());
}

void RenderSystem::OnRender(World& world) {
    Render(world);
    Present();
}

void RenderSystem::Render(World& world) {
    Gpu& g = *gpu_;
    g.stats = {};
    if (!g.ready || !g.EnsureTarget(window_->drawableSize()))
        return;
    const glm::ivec2 size = g.targetSize;
    const Vec2 sizeF{static_cast<float>(size.x), static_cast<float>(size.y)};
    const TextureLibrary* library = world.Find<TextureLibrary>();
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
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);

    if (camera != nullptr)
        g.DrawScene(world, *camera, sizeF, library);
    g.DrawInterface(world, sizeF, library);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void RenderSystem::Present() {
    Gpu& g = *gpu_;
    if (!g.ready)
        return;
    const glm::ivec2 out = window_->drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, g.targetSize.x, g.targetSize.y, 0, 0, out.x, out.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_->SwapBuffers();
}

void RenderSystem::WaitForGpu() const {
    if (gpu_->ready)
        glFinish();
}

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
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(image.height - 1 - y) * row, row,
                    image.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    // The frame is opaque whatever blending left in its alpha.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    const Image image = CaptureFrame();
    if (image.empty()) {
        gpu_->error = "no frame to save";
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        gpu_->error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
