#include "characters/ArenaBound.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

namespace characters {

std::optional<ArenaBound> ArenaBound::Of(const engine::Scene& scene) {
    std::optional<ArenaBound> bound;
    std::vector<engine::Collider*> colliders;
    scene.FindComponents(colliders);
    for (const engine::Collider* collider : colliders) {
        if (!collider->isTrigger() || !collider->object().CompareTag("Hole"))
            continue;
        const engine::Bounds hole = collider->bounds();
        if (!bound) {
            bound.emplace(hole.min(), hole.max());
            continue;
        }
        bound->min_ = glm::min(bound->min_, hole.min());
        bound->max_ = glm::max(bound->max_, hole.max());
    }
    return bound;
}

bool ArenaBound::Contains(const engine::Vec3& point) const {
    // No test for the top: a kick may send a fighter as high as it likes over the arena.
    return point.x >= min_.x && point.x <= max_.x && point.z >= min_.z && point.z <= max_.z &&
           point.y >= min_.y;
}

}  // namespace characters
