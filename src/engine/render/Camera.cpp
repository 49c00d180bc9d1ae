/*
 * Builds the view and projection matrices from the object's transform and the clip settings, and
 * uses them to map world points to pixels and pixels to rays. Both mappings work from the same
 * matrices, so picking agrees with what is drawn.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace engine {

namespace {
// The engine's axes are left-handed (+Z forward); OpenGL looks down −Z, so the view mirrors Z.
const Mat4 kFlipZ = glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f});
}  // namespace

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // Scale is left out on purpose: a scaled object must not stretch the view.
    const Mat4 placement = glm::translate(Mat4{1.0f}, t.position()) * glm::mat4_cast(t.rotation());
    return kFlipZ * glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float nearPlane = std::max(nearClip, 1e-4f);
    // Far must stay beyond near, or the projection would divide by zero.
    const float farPlane = std::max(farClip, nearPlane * 1.01f);
    const float safeAspect = aspect > 1e-4f ? aspect : 1.0f;
    return glm::perspective(glm::radians(fov), safeAspect, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const {
    const Vec4 view = ViewMatrix() * Vec4{world, 1.0f};
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Vec4 clip = ProjectionMatrix(aspect) * view;
    // Keeps the division finite for points in the camera's own plane. Points behind it have
    // negative w and come out mirrored, so callers must check z before using x and y.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc{clip.x / w, clip.y / w};
    // In an 800x600 viewport, ndc (0, 0) gives pixel (400, 300) and ndc y = 1 gives the top row,
    // 0.
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (0.5f - ndc.y * 0.5f) * screenSize.y, -view.z};
}

void Camera::ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize, Vec3& outOrigin,
                              Vec3& outDirection) const {
    const float aspect = screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f;
    const Mat4 inverse = glm::inverse(ProjectionMatrix(aspect) * ViewMatrix());
    // An empty viewport dimension falls back to the centre.
    const Vec2 ndc{screenSize.x > 0.0f ? pixel.x / screenSize.x * 2.0f - 1.0f : 0.0f,
                   screenSize.y > 0.0f ? 1.0f - pixel.y / screenSize.y * 2.0f : 0.0f};
    Vec4 nearPoint = inverse * Vec4{ndc, -1.0f, 1.0f};
    Vec4 farPoint = inverse * Vec4{ndc, 1.0f, 1.0f};
    // Unprojected points are homogeneous; without dividing by w their difference would not be the
    // ray's direction.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    outOrigin = Vec3{nearPoint};
    outDirection = math::Normalized(Vec3{farPoint} - Vec3{nearPoint});
}

Camera* Camera::Main(const World& world) {
    return world.FindComponent<Camera>();
}

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("clearColor", clearColor);
}

}  // namespace engine
