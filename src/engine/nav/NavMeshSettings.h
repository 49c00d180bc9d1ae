#pragma once

#include "engine/core/Math.h"

namespace engine {

/// How the walkable area is carved from the floor. The defaults suit arenas of 20 to 40 units walked by
/// characters about 0.5 in radius and 2 high. Lengths in world units.
struct NavMeshSettings {
    /// The area keeps this far from edges and holes, so a character's centre on it never overhangs. >= 0.
    float agentRadius = 0.5f;
    /// Floors with less head room than this are not walkable. > 0.
    float agentHeight = 2.0f;
    /// The highest step walked up without a ramp. >= 0.
    float agentMaxClimb = 0.4f;
    /// Steeper floor triangles are not walkable, in degrees (0..90).
    float agentMaxSlope = 45.0f;
    /// Horizontal size of a voxel. A fifth of the radius keeps small holes and narrow bridges honest while a
    /// 40x40 arena still builds in milliseconds. > 0.
    float cellSize = 0.1f;
    /// Vertical size of a voxel; climb and height are rounded to it. > 0.
    float cellHeight = 0.1f;
    /// Half size of the box searched around a path's ends for the walkable point nearest to each.
    Vec3 searchExtents{2.0f, 3.0f, 2.0f};
};

}  // namespace engine
