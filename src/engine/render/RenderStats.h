#pragma once

namespace engine {

/// What the last frame cost the GPU side.
struct RenderStats {
    /// Every glDraw* call of the frame: meshes, shadows, effects, labels and the 2D overlay.
    int drawCalls = 0;
    int triangles = 0;
    /// Mesh renderer slots drawn (instances), before batching.
    int meshInstances = 0;
    /// Instanced batches of meshes (one draw call each).
    int meshBatches = 0;
    int labels = 0;
    int particles = 0;
    /// Developer line segments (`DebugLines`), all in one draw call.
    int debugLines = 0;
};

}  // namespace engine
