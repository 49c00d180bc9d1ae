/*
 * Turns path questions into a single pending request that is answered on a later frame. Both kinds
 * of search go through `Submit`, which stamps the frame and puts the finder in the queue of the
 * world's `NavSystem`. Without such a system, `Update` delivers the failure itself. The point
 * queries skip the queue and read the mesh at once.
 */
#include "engine/nav/NavPathFinder.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace engine {

void NavPathFinder::StartPath(const Vec3& from, const Vec3& to, Callback callback) {
    Request request;
    request.kind = Kind::Path;
    request.from = from;
    request.to = to;
    request.callback = std::move(callback);
    Submit(std::move(request));
}

void NavPathFinder::StartRandomPath(const Vec3& from, int length, Callback callback) {
    Request request;
    request.kind = Kind::RandomPath;
    request.from = from;
    request.length = static_cast<float>(length) * kLengthUnit;
    request.callback = std::move(callback);
    Submit(std::move(request));
}

bool NavPathFinder::CanStartFrom(const Vec3& point) const {
    const NavSystem* system = world().FindSystem<NavSystem>();
    return system != nullptr && system->navMesh().Reaches(point);
}

std::optional<Vec3> NavPathFinder::NearestWalkablePoint(const Vec3& point, float maxDistance) const {
    const NavSystem* system = world().FindSystem<NavSystem>();
    if (system == nullptr)
        return std::nullopt;
    return system->navMesh().SamplePosition(point, maxDistance);
}

void NavPathFinder::Submit(Request request) {
    request.frame = time().frameCount;
    NavSystem* system = world().FindSystem<NavSystem>();
    request.orphan = system == nullptr;
    request_ = std::move(request);
    // A finder already in the queue is not added again: the system reads the request when its turn
    // comes and so finds the newest one.
    if (system != nullptr && !queued_) {
        system->Enqueue(*this);
    }
}

void NavPathFinder::Update() {
    // Without a walkable area's system nobody will answer: fail on a later frame, as a search would.
    if (!request_ || !request_->orphan || request_->frame >= time().frameCount) {
        return;
    }
    // The request is moved out and cleared before the callback runs, so that a new request made
    // inside it is not wiped.
    Request request = std::move(*request_);
    request_.reset();
    lastPath_ = NavPath{};
    if (request.callback) {
        request.callback(NavPath{});
    }
}

void NavPathFinder::Fields(FieldVisitor& visitor) {
    visitor.Field("allowPartial", allowPartial);
}

}  // namespace engine
