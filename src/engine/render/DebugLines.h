#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Time;
class World;

/// Coloured world-space line segments for developer drawing (the walkable area, paths, probes). Anyone
/// adds segments during a frame; the `RenderSystem` draws that frame's segments over the scene in one draw
/// call, not hidden by what is in front. Segments last one frame: the first addition of a later frame
/// drops the earlier frame's, so nothing piles up without a renderer either.
class DebugLines {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Vec4 color;
    };

    /// More segments in one frame are dropped: a runaway producer must not eat the memory.
    static constexpr std::size_t kMaxLines = 1 << 16;

    /// `time` is the world's clock, whose frame count tells the frames apart; it must outlive this.
    explicit DebugLines(const Time& time);

    /// The world's instance, made and owned by the world on first use.
    static DebugLines& Install(World& world);

    void AddLine(const Vec3& from, const Vec3& to, const Vec4& color);
    /// Segments between consecutive points.
    void AddPolyline(std::span<const Vec3> points, const Vec4& color);
    /// A small three-axis cross of half-size `radius` around `centre` (a corner, a target).
    void AddCross(const Vec3& centre, float radius, const Vec4& color);

    /// This frame's segments (none when only an earlier frame added any).
    std::span<const Line> lines() const;
    std::size_t lineCount() const { return lines().size(); }
    void Clear() { lines_.clear(); }

private:
    void Touch();

    const Time* time_;
    int frame_ = 0;
    std::vector<Line> lines_;
};

}  // namespace engine
