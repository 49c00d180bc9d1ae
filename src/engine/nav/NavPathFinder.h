#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPath.h"

namespace engine {

class NavSystem;

/// A character's questions to the walkable area: a path from a point to a point, or a random walk of a given
/// length from a point. Answers come to the callback on the main thread on a later frame, never inside the
/// request, from the world's `NavSystem`. One question at a time: a new request replaces one still pending,
/// whose callback is then never called. A failed search delivers a path without corners.
class NavPathFinder final : public Component {
public:
    static constexpr std::string_view kTypeName = "NavPathFinder";
    /// Random-walk lengths are counted in thousandths of a world unit (10'000 walks 10 units).
    static constexpr float kLengthUnit = 0.001f;

    /// Receives the finished path; valid during the call only. `corners` is empty when the search failed.
    using Callback = std::function<void(const NavPath& path)>;

    /// Starts a search for the shortest way from `from` to `to`. A goal on another part of the area counts as
    /// failed unless `allowPartial` is set, in which case the path leads to the reachable point nearest to
    /// it.
    void StartPath(const Vec3& from, const Vec3& to, Callback callback);
    /// Starts a random walk of `length` thousandths of a unit from `from`; a walk that the start's part of
    /// the area is too small for comes back shorter, with status Partial.
    void StartRandomPath(const Vec3& from, int length, Callback callback);
    /// Whether searches from `point` can start there: it lies within reach of the walkable area.
    bool CanStartFrom(const Vec3& point) const;
    /// The walkable point nearest to `point` within `maxDistance`, answered at once; none without an area.
    std::optional<Vec3> NearestWalkablePoint(const Vec3& point, float maxDistance) const;
    /// Drops the pending request, if any, without calling its callback.
    void Cancel() { request_.reset(); }
    bool pending() const { return request_.has_value(); }
    /// The path most recently delivered to this finder (without corners before the first answer), for
    /// developer drawing.
    const NavPath& lastPath() const { return lastPath_; }

    /// Whether a path to an unreachable goal delivers its partial way there instead of nothing.
    bool allowPartial = false;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;

private:
    friend class NavSystem;

    enum class Kind { Path, RandomPath };
    struct Request {
        Kind kind = Kind::Path;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        float length = 0.0f;
        Callback callback;
        /// The frame it was made in; answers wait for a later one.
        int frame = 0;
        /// No NavSystem took it: the component itself answers it with a failure.
        bool orphan = false;
    };

    void Submit(Request request);

    std::optional<Request> request_;
    NavPath lastPath_;
    /// In the system's queue; a replacing request keeps the place.
    bool queued_ = false;
};

}  // namespace engine
