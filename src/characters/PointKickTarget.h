/*
 * Stands in for a real kick target with one fixed point: the constructor works it out once, and
 * the position queries return it unchanged.
 */
#pragma once

#include "characters/KickTarget.h"

namespace characters {

/// A kick into empty air at `position` + 2 × `direction`; moves nobody and is never knocked down.
class PointKickTarget final : public KickTarget {
public:
    // Position (1, 0, 0) with direction (0, 0, 1) gives (1, 0, 2). The direction isn't normalised,
    // so a longer one moves the point farther.
    PointKickTarget(const engine::Vec3& position, const engine::Vec3& direction)
        : point_(position + 2.0f * direction) {}

    const engine::Vec3& point() const { return point_; }

    engine::Vec3 AimPosition() const override { return point_; }
    engine::Vec3 Position() const override { return point_; }
    bool IsKnockedDown() const override { return false; }
    void Push(Character* pusher, const engine::Vec3& force) override {
        (void)pusher;
        (void)force;
    }
    void SetActivity(Activity activity) override { (void)activity; }
    bool IsObject(const engine::Object& object) const override {
        (void)object;
        return false;
    }

private:
    engine::Vec3 point_;
};

}  // namespace characters
