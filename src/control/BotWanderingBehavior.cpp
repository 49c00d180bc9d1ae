#include "control/BotWanderingBehavior.h"

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavPathFinder.h"
#include "game/GameSettings.h"

namespace control {

void BotWanderingBehavior::Clear() {
    BotMovingBehavior::Clear();
    firstPathReceived = false;
    nextPath.reset();
    RequestWanderPath(transform().position());
}

void BotWanderingBehavior::RequestWanderPath(const engine::Vec3& from) {
    if (pathFinder == nullptr)
        return;
    const int length = game::GameSettings::instanceOrDefaults().wanderingPathLength * 1000;
    engine::Ref<BotWanderingBehavior> self(this);
    pathFinder->StartRandomPath(from, length, [self](const engine::NavPath& result) {
        if (self)
            self->OnWanderPathReady(result);
    });
}

void BotWanderingBehavior::OnWanderPathReady(const engine::NavPath& result) {
    std::vector<engine::Vec3> waypoints = Waypoints(result);
    if (firstPathReceived) {
        nextPath = std::move(waypoints);
        return;
    }
    if (waypoints.empty()) {
        // No way from here (off the area, a failed search): ask again rather than stand still for good.
        RequestWanderPath(transform().position());
        return;
    }
    firstPathReceived = true;
    const engine::Vec3 end = waypoints.back();
    SetPath(waypoints);
    RequestWanderPath(end);
}

void BotWanderingBehavior::OnPathFinished() {
    // The path fetched in advance may not have arrived yet (or came back empty): then there is no path to
    // follow and the completion lets the brain choose again.
    SetPath(nextPath);
    RaiseCompleted(true);
}

}  // namespace control
