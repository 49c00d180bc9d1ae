#pragma once

#include <deque>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A ribbon behind a moving object: while `emitting`, its position is recorded after every frame's
/// updates once it has moved `minVertexDistance`; each point lives `time` seconds, the ribbon narrowing
/// and fading towards the oldest. The renderer ends the ribbon at the object itself.
class Trail : public Component {
public:
    static constexpr std::string_view kTypeName = "Trail";

    struct Point {
        Vec3 position{0.0f};
        float birth = 0.0f;
    };

    bool emitting = true;
    /// Seconds a point stays.
    float time = 0.5f;
    /// Width at the newest point, world units.
    float width = 0.3f;
    Vec4 color{1.0f, 1.0f, 1.0f, 0.8f};
    /// A new point only once the object moved this far, world units.
    float minVertexDistance = 0.1f;

    /// Newest last.
    const std::deque<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }
    /// Records a point at `position` at game time `now` and drops the expired ones.
    void Sample(const Vec3& position, float now);
    /// 1 at the newest point, 0 at the expiry age.
    float Freshness(const Point& point, float now) const;

    void Fields(FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    std::deque<Point> points_;
};

}  // namespace engine
