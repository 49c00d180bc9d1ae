#include "control/BotMovingBehavior.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavPathFinder.h"

namespace control {

void BotMovingBehavior::Awake() {
    pathFinder = GetComponent<engine::NavPathFinder>();
}

engine::Vec3 BotMovingBehavior::DoMove() {
    BeforeMove();
    const engine::Vec3 direction = GetPathDirection();
    AfterMove();
    return direction;
}

void BotMovingBehavior::SetPath(const std::optional<std::vector<engine::Vec3>>& points) {
    if (points && points->size() == 1) {
        RaiseCompleted(false);
        return;
    }
    // A failed search or a path not yet arrived: go on with the path at hand.
    if (!points || points->empty())
        return;
    path = points;
    waypointIndex = 1;
    ResetProgress();
}

engine::Vec3 BotMovingBehavior::GetPathDirection() {
    if (!path || path->empty())
        return TowardWalkableArea();
    return FollowPath();
}

engine::Vec3 BotMovingBehavior::TowardWalkableArea() const {
    // Keeping the heading is right while a path is on its way. Off the area every search fails, and the
    // heading could lead the bot anywhere, so it heads for the nearest walkable point until one succeeds.
    const engine::Vec3 position = transform().position();
    if (pathFinder == nullptr || pathFinder->CanStartFrom(position))
        return engine::Vec3(0.0f);
    const std::optional<engine::Vec3> nearest =
        pathFinder->NearestWalkablePoint(position, kWayBackSearchDistance);
    if (!nearest)
        return engine::Vec3(0.0f);
    const engine::Vec3 away(position.x - nearest->x, 0.0f, position.z - nearest->z);
    if (engine::math::Magnitude(away) < kReachDistance)
        return engine::Vec3(0.0f);
    return engine::math::Normalized(away);
}

engine::Vec3 BotMovingBehavior::FollowPath() {
    const engine::Vec3 position = transform().position();
    if (waypointIndex < 0 || waypointIndex >= static_cast<int>(path->size()))
        waypointIndex = 0;
    engine::Vec3 waypoint = (*path)[static_cast<std::size_t>(waypointIndex)];
    // Compared at the bot's own height: the root may stand above the area's surface, and the steering
    // is horizontal anyway.
    waypoint.y = position.y;
    const float distance = engine::math::Distance(position, waypoint);
    if (distance < kReachDistance) {
        waypoint = AdvanceWaypoint();
    } else if (Stalled(distance)) {
        OnStuck();  // may replace or drop the path: nothing of it is read after this
        return engine::Vec3(0.0f);
    }
    const engine::Vec3 away = engine::math::Normalized(position - waypoint);
    return engine::Vec3(away.x, 0.0f, away.z);
}

bool BotMovingBehavior::Stalled(float distance) {
    if (watchedWaypoint_ != waypointIndex) {
        watchedWaypoint_ = waypointIndex;
        closestDistance_ = distance;
        secondsWithoutProgress_ = 0.0f;
        return false;
    }
    if (distance < closestDistance_ - kProgressDistance) {
        closestDistance_ = distance;
        secondsWithoutProgress_ = 0.0f;
        return false;
    }
    secondsWithoutProgress_ += time().deltaTime;
    if (secondsWithoutProgress_ <= kStuckSeconds)
        return false;
    ResetProgress();
    return true;
}

void BotMovingBehavior::ResetProgress() {
    watchedWaypoint_ = -1;
    closestDistance_ = 0.0f;
    secondsWithoutProgress_ = 0.0f;
}

engine::Vec3 BotMovingBehavior::AdvanceWaypoint() {
    ResetProgress();
    waypointIndex += 2;
    if (!path || waypointIndex >= static_cast<int>(path->size())) {
        OnPathFinished();
        waypointIndex = 0;
    }
    // Keep the heading in this frame: aim at a point ahead in the running direction (-forward).
    const engine::Transform& self = transform();
    return self.position() - kLookAhead * self.forward();
}

std::vector<engine::Vec3> BotMovingBehavior::Waypoints(const engine::NavPath& result) {
    return result.Subdivided(kWaypointSpacing).corners;
}

}  // namespace control
