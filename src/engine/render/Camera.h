#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A perspective view from its object's transform, looking along the transform's forward axis.
/// The renderer draws with the first active camera in load order (`Main`).
class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";

    /// Vertical field of view, degrees (clamped to 1..179 when used).
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Vec4 clearColor{0.45f, 0.72f, 0.95f, 1.0f};

    /// World to view space (OpenGL convention: the camera looks down −Z).
    Mat4 ViewMatrix() const;
    /// View to clip space for a viewport of this width over height.
    Mat4 ProjectionMatrix(float aspect) const;
    /// Pixels of a `screenSize` viewport (origin top left, y down); z is the distance in front of the
    /// camera, negative behind it.
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;
    /// The ray from the camera through a pixel: unit direction in `outDirection`, origin on the near plane.
    void ScreenPointToRay(const Vec2& pixel, const Vec2& screenSize, Vec3& outOrigin,
                          Vec3& outDirection) const;

    /// The first active, enabled camera of the world, or nullptr.
    static Camera* Main(const World& world);

    void Fields(FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace engine
