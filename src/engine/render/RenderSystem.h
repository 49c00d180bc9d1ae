#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/System.h"
#include "engine/render/RenderStats.h"

namespace engine {

class Window;

/// Draws the world in `OnRender`, then shows it in the window: every active mesh renderer with the main
/// camera and the directional light, blob shadows, trails, particles and world text, then the world's
/// `DrawList2D` (if provided) over it in pixels of the drawable. Meshes are instanced per mesh and
/// material (texture and blending), so draw calls grow with the kinds of things, not their number.
/// The frame is drawn into an offscreen target first, so `CaptureFrame` and `SaveScreenshot` read the
/// last frame at any time. Needs the window's GL context current on this thread.
class RenderSystem : public System {
public:
    explicit RenderSystem(Window& window);
    ~RenderSystem() override;

    /// False when the GL resources could not be made (`error` says why); such a system draws nothing.
    bool ready() const;
    const std::string& error() const;

    /// Provides the world's `DrawList2D`, so that the user interface builds it for this renderer.
    void OnAdded(World& world) override;
    void OnRender(World& world) override;
    /// Draws a frame without showing it (tests and benchmarks).
    void Render(World& world);
    /// Copies the last drawn frame to the window and swaps.
    void Present();
    /// Blocks until the GPU has finished every command so far (benchmarks).
    void WaitForGpu() const;

    /// The last frame, rows top to bottom.
    Image CaptureFrame() const;
    /// Writes the last frame as PNG; false (and a reason in `error()`) when it cannot.
    bool SaveScreenshot(const std::string& path);

    const RenderStats& stats() const;
    int drawCalls() const { return stats().drawCalls; }
    /// Pixels of the frame, which is what `DrawList2D` coordinates are measured in.
    glm::ivec2 frameSize() const;

private:
    struct Gpu;
    Window* window_;
    std::unique_ptr<Gpu> gpu_;
};

}  // namespace engine
