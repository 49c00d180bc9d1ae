#pragma once

#include "characters/Activity.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace characters {

class Character;

/// What a kick aims at: another character or a bare point.
class KickTarget {
public:
    KickTarget() = default;
    KickTarget(const KickTarget&) = delete;
    KickTarget& operator=(const KickTarget&) = delete;
    virtual ~KickTarget() = default;

    /// The point to turn toward before a bottom kick.
    virtual engine::Vec3 AimPosition() const = 0;
    /// The point that a kick faces.
    virtual engine::Vec3 Position() const = 0;
    /// The target lies on the ground: it gets a bottom kick instead of a kick.
    virtual bool IsKnockedDown() const = 0;
    virtual void Push(Character* pusher, const engine::Vec3& force) = 0;
    virtual void SetActivity(Activity activity) = 0;
    /// The target is that object.
    virtual bool IsObject(const engine::Object& object) const = 0;
};

}  // namespace characters
