#pragma once

// The runtime's 3D types and the few helpers that the game code leans on.
// Axes: Y up, +Z forward, +X right. Euler angles are degrees applied as Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
/// RGBA, each channel 0..1.
using Color = glm::vec4;

namespace math {

inline constexpr float kEpsilon = 1e-5f;
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

/// Identity rotation.
Quat Identity();
/// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat Euler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that `Euler` turns back into `q`.
Vec3 ToEuler(const Quat& q);
/// Rotation about `axis` by `degrees`.
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward axis points along `forward` and whose up axis is as close to `up` as it can be.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Unsigned angle in degrees (0..180) between two vectors; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
/// Unit vector, or zero for a (near) zero vector.
Vec3 Normalized(const Vec3& v);
float Magnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// The engine's approximate vector comparison: the squared distance below 1e-10.
bool ApproximatelyEqual(const Vec3& a, const Vec3& b);
/// Float comparison with a tolerance scaled to the magnitudes.
bool Approximately(float a, float b);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
float Clamp01(float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
/// Rotates `v` by `q`.
Vec3 Rotate(const Quat& q, const Vec3& v);

}  // namespace math
}  // namespace engine
