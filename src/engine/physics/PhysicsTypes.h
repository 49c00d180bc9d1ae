#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

/// A set of layers, bit i for layer i (see `Layers::Mask`).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

/// How `Rigidbody::AddForce` and the torque calls read their vector.
enum class ForceMode {
    Force,           ///< continuous, newtons: integrated over the step, divided by mass
    Acceleration,    ///< continuous, ignoring mass
    Impulse,         ///< instant change of momentum: divided by mass
    VelocityChange,  ///< instant change of velocity, ignoring mass
};

/// Axes a rigid body may not move along or turn about (world axes), combined as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (value & flags) == flags;
}

/// The axis along which a capsule's length runs, in its object's frame.
enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center{0.0f};
    /// Half the size on each axis.
    Vec3 extents{0.0f};

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace engine
