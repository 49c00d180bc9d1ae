/*
 * Rotation, vector and scalar helpers over glm, with angles in degrees at the interface.
 * Degenerate input gets a defined result: Normalized turns near-zero vectors into exact zero,
 * which AngleAxis and LookRotation test for before falling back to the identity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Quat Identity() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = Normalized(axis);
    if (n == Vec3(0.0f))
        return Identity();
    return glm::angleAxis(glm::radians(degrees), n);
}

Quat Euler(const Vec3& degrees) {
    // Applied to a vector: Z first, then X, then Y.
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // Adding 360 to a tiny negative remainder such as -1e-6 rounds to 360 itself, which must
    // become 0 to stay in range.
    if (d >= 360.0f)
        d -= 360.0f;
    return d;
}
}  // namespace

Vec3 ToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    // This matrix element is -sin(x); rounding can push it just past 1, where asin would give NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const Vec3 forward = Normalized(forwardIn);
    if (forward == Vec3(0.0f))
        return Identity();
    Vec3 right = glm::cross(upIn, forward);
    if (glm::dot(right, right) < 1e-12f) {
        // Up and forward are parallel: pick any perpendicular right.
        right = glm::cross(std::abs(forward.y) < 0.99f ? kUp : kForward, forward);
    }
    right = glm::normalize(right);
    // Recomputed from the other two axes so that the matrix columns are orthonormal, as quat_cast
    // requires; upIn itself may lean towards forward.
    const Vec3 up = glm::cross(forward, right);
    glm::mat3 m(1.0f);
    m[0] = right;
    m[1] = up;
    m[2] = forward;
    return glm::normalize(glm::quat_cast(m));
}

float Magnitude(const Vec3& v) {
    return std::sqrt(glm::dot(v, v));
}

Vec3 Normalized(const Vec3& v) {
    const float len = Magnitude(v);
    return len > kEpsilon ? v / len : Vec3(0.0f);
}

float Distance(const Vec3& a, const Vec3& b) {
    return Magnitude(a - b);
}

float Angle(const Vec3& a, const Vec3& b) {
    const float denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denominator < 1e-15f)
        return 0.0f;
    const float cosine = std::clamp(glm::dot(a, b) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

bool ApproximatelyEqual(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and has a floor near 9.5e-7
    // so that comparisons around zero still succeed.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1.1920929e-7f * 8.0f);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta) {
    const Vec3 d = target - current;
    const float dist = Magnitude(d);
    // Returning the target itself prevents overshoot and lands exactly; the zero test also guards
    // the division when the step is negative.
    if (dist <= maxDistanceDelta || dist == 0.0f)
        return target;
    return current + d / dist * maxDistanceDelta;
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    const float len = Magnitude(v);
    return len > maxLength && len > 0.0f ? v / len * maxLength : v;
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    // Clamping t means no extrapolation: from 10 to 20 with t = 1.5 gives 20.
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Rotate(const Quat& q, const Vec3& v) {
    return q * v;
}

}  // namespace engine::math
