/*
 * Works out where a body's mass sits and how it resists turning, from its collision shapes filled
 * at one density. Each shape's volume serves as its mass in a temporary Bullet compound, whose
 * principal frame becomes the result. The inertia is divided by the total, so a caller can scale
 * it by the real mass.
 */
#include "engine/physics/MassFrame.h"

#include <algorithm>
#include <vector>

namespace engine::physics_detail {

namespace {

constexpr float kPi = 3.14159265358979f;
/// Keeps a flat or degenerate collider from weighing nothing.
constexpr float kMinVolume = 1e-6f;
constexpr float kMinInertia = 1e-6f;

float BoxVolume(const btVector3& half) {
    return 8.0f * half.x() * half.y() * half.z();
}

}  // namespace

float ShapeVolume(const btCollisionShape& shape) {
    float volume = 0.0f;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            volume = BoxVolume(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
            break;
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float r = capsule.getRadius();
            // A cylinder plus two caps that together make one sphere: radius 0.5 and half height
            // 0.5 give pi * 0.25 * (1 + 0.667), about 1.309.
            volume = kPi * r * r * (2.0f * capsule.getHalfHeight() + 4.0f / 3.0f * r);
            break;
        }
        default: {
            // Other shapes, such as a convex hull, count as their bounding box, so a hull gets a
            // larger share than its true volume.
            btVector3 low;
            btVector3 high;
            shape.getAabb(btTransform::getIdentity(), low, high);
            volume = BoxVolume((high - low) * 0.5f);
            break;
        }
    }
    return std::max(volume, kMinVolume);
}

MassFrame MeasureMassFrame(std::span<const MassPart> parts, const std::optional<Vec3>& centreOverride) {
    MassFrame frame;
    if (!parts.empty()) {
        // Bullet's compound measures the principal frame from per-child masses; it only reads the shapes.
        btCompoundShape compound(false, static_cast<int>(parts.size()));
        std::vector<btScalar> masses;
        masses.reserve(parts.size());
        float total = 0.0f;
        for (const MassPart& part : parts) {
            compound.addChildShape(part.pose, const_cast<btCollisionShape*>(part.shape));
            masses.push_back(ShapeVolume(*part.shape));
            total += masses.back();
        }
        btVector3 inertia;
        compound.calculatePrincipalAxisTransform(masses.data(), frame.centre, inertia);
        // The floor in ShapeVolume keeps the total above zero.
        frame.unitInertia = inertia / total;
        frame.unitInertia.setMax(btVector3(kMinInertia, kMinInertia, kMinInertia));
    }
    // This applies without parts too, when the axes and inertia are the defaults of MassFrame.
    if (centreOverride)
        frame.centre.setOrigin(btVector3(centreOverride->x, centreOverride->y, centreOverride->z));
    return frame;
}

}  // namespace engine::physics_detail
