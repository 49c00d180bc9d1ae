#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

/// Developer drawing of the walkable area and the paths on it: while on, each frame adds the area's
/// triangle edges (green) and every path finder's last path (red, with a cross on each corner) to the
/// world's `DebugLines`. F3 turns it on and off; off unless asked for. Window mode only: add it after the
/// `RenderSystem`.
class NavDebugView final : public System {
public:
    static constexpr std::string_view kToggleKey = "f3";
    static constexpr Vec4 kAreaColor{0.0f, 0.55f, 0.1f, 1.0f};
    static constexpr Vec4 kPathColor{1.0f, 0.15f, 0.1f, 1.0f};
    /// Half the size of the cross on each corner of a path, in world units.
    static constexpr float kCornerSize = 0.15f;

    explicit NavDebugView(bool enabled = false) : enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    /// After everything has moved, so the paths drawn are the ones this frame acts on.
    void OnLateUpdate(World& world) override;

private:
    struct Edge {
        Vec3 a;
        Vec3 b;
    };

    void RefreshEdges(const std::vector<Vec3>& triangles);

    bool enabled_;
    /// The area's edges, each once, worked out again only when its triangles change.
    std::vector<Vec3> triangles_;
    std::vector<Edge> edges_;
};

}  // namespace engine
