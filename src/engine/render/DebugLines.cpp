/*
 * Collects line segments in a buffer tagged with the frame it belongs to. Adding compares that tag
 * with the clock and empties an outdated buffer first; reading makes the same comparison but only
 * hides old segments.
 */
#include "engine/render/DebugLines.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

DebugLines::DebugLines(const Time& time) : time_(&time), frame_(time.frameCount) {}

DebugLines& DebugLines::Install(World& world) {
    if (DebugLines* existing = world.Find<DebugLines>())
        return *existing;
    return world.Own(std::make_unique<DebugLines>(world.time()));
}

void DebugLines::Touch() {
    if (frame_ != time_->frameCount) {
        lines_.clear();
        frame_ = time_->frameCount;
    }
}

void DebugLines::AddLine(const Vec3& from, const Vec3& to, const Vec4& color) {
    // Must precede the size check, or a buffer filled last frame would refuse this frame's first
    // segment.
    Touch();
    if (lines_.size() < kMaxLines)
        lines_.push_back({from, to, color});
}

void DebugLines::AddPolyline(std::span<const Vec3> points, const Vec4& color) {
    // Starting at 1 lets empty and single-point spans add nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        AddLine(points[i - 1], points[i], color);
}

void DebugLines::AddCross(const Vec3& centre, float radius, const Vec4& color) {
    AddLine(centre - Vec3{radius, 0, 0}, centre + Vec3{radius, 0, 0}, color);
    AddLine(centre - Vec3{0, radius, 0}, centre + Vec3{0, radius, 0}, color);
    AddLine(centre - Vec3{0, 0, radius}, centre + Vec3{0, 0, radius}, color);
}

std::span<const DebugLines::Line> DebugLines::lines() const {
    if (frame_ != time_->frameCount)
        return {};
    // The view is into the vector, so adding more segments may invalidate it.
    return lines_;
}

}  // namespace engine
