/*
 * Keeps a moving object's recent positions in a queue ordered by birth, where new points join at
 * the back and expired or surplus ones leave from the front.
 */
#include "engine/render/Trail.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Enough for a long, fine trail; beyond it the oldest points go first.
constexpr std::size_t kMaxPoints = 256;
}  // namespace

// Expiry runs before the emitting check, so a trail that stopped emitting still shrinks away.
void Trail::Sample(const Vec3& position, float now) {
    const float life = std::max(time, 1e-3f);
    while (!points_.empty() && now - points_.front().birth >= life)
        points_.pop_front();
    if (!emitting)
        return;
    // Measured from the last recorded point, so slow movement adds up across frames.
    if (!points_.empty() && math::Distance(points_.back().position, position) < minVertexDistance)
        return;
    points_.push_back({position, now});
    if (points_.size() > kMaxPoints)
        points_.pop_front();
}

float Trail::Freshness(const Point& point, float now) const {
    const float life = std::max(time, 1e-3f);
    // With time 0.5, a point 0.125 s old gives 0.75.
    return std::clamp(1.0f - (now - point.birth) / life, 0.0f, 1.0f);
}

void Trail::LateUpdate() {
    Sample(transform().position(), Component::time().time);
}

void Trail::Fields(FieldVisitor& v) {
    v.Field("emitting", emitting);
    v.Field("time", time);
    v.Field("width", width);
    v.Field("color", color);
    v.Field("minVertexDistance", minVertexDistance);
}

}  // namespace engine
