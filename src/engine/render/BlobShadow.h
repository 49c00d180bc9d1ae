#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {

/// A soft dark disc on the ground under its object: it shrinks and fades as the object rises, and
/// vanishes at `fadeHeight` above the ground.
class BlobShadow : public Component {
public:
    static constexpr std::string_view kTypeName = "BlobShadow";

    /// Radius on the ground when the object stands on it, world units.
    float radius = 0.5f;
    /// Darkness 0..1 when standing on the ground.
    float opacity = 0.45f;
    /// World height of the ground the disc lies on.
    float groundY = 0.0f;
    /// Height of the object above `groundY` at which the disc has gone (world units, > 0).
    float fadeHeight = 4.0f;

    /// How visible the blob is (0..1) and how large (world radius) at the object's current height.
    float CurrentOpacity() const;
    float CurrentRadius() const;

    void Fields(FieldVisitor& v) override {
        v.Field("radius", radius);
        v.Field("opacity", opacity);
        v.Field("groundY", groundY);
        v.Field("fadeHeight", fadeHeight);
    }
    std::string_view typeName() const override { return kTypeName; }

private:
    float HeightFraction() const;
};

}  // namespace engine
