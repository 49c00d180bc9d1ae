#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavPathStatus {
    /// The corners lead from the start to the goal (or, for a random path, walk the whole length).
    Complete,
    /// The goal cannot be reached: the corners lead to the reachable point nearest to it (for a random path:
    /// the start's island is too small for the length, and the corners walk as far as it allows).
    Partial,
    /// No area, or an end off it: no corners.
    Invalid,
};

/// A path over the walkable area: its corners in world space, the first being the start snapped to the area.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    bool IsComplete() const { return status == NavPathStatus::Complete; }
    /// Sum of the segment lengths, in world units.
    float Length() const;
    /// The same path with straight runs longer than `maxSpacing` split evenly, so that no two consecutive
    /// points are farther apart. Followers that approach only some of the waypoints need it to keep close to
    /// every corner. A non-positive spacing returns the path unchanged.
    NavPath Subdivided(float maxSpacing) const;
    /// The first `length` world units of the path, ending on a point interpolated on the segment that crosses
    /// that length; the whole path when it is shorter. Keeps the status.
    NavPath Truncated(float length) const;
};

}  // namespace engine
