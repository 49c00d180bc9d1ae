#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Scene;
}

namespace characters {

/// Where a level's fighters may be: over the footprint of its "Hole" triggers and no lower than their
/// bottom. Whoever is below the bottom went through the hole; whoever is beyond the footprint ran or flew
/// past every edge of the arena. Either way it has left the arena and falls out.
class ArenaBound {
public:
    /// The footprint from `min` to `max` on x and z, the bottom at `min.y`.
    ArenaBound(const engine::Vec3& min, const engine::Vec3& max) : min_(min), max_(max) {}

    /// The bound of the level in `scene`, from its active "Hole" triggers (together when there are several);
    /// none when it has none, and then nobody falls out for leaving it.
    static std::optional<ArenaBound> Of(const engine::Scene& scene);

    bool Contains(const engine::Vec3& point) const;

    const engine::Vec3& min() const { return min_; }
    const engine::Vec3& max() const { return max_; }

private:
    engine::Vec3 min_;
    engine::Vec3 max_;
};

}  // namespace characters
