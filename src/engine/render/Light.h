#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The scene's directional light, shining along its transform's forward axis, with the ambient light
/// that fills the shadowed sides (sky colour from above blending to ground colour from below).
class Light : public Component {
public:
    static constexpr std::string_view kTypeName = "Light";

    Vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Vec4 skyColor{0.55f, 0.6f, 0.7f, 1.0f};
    Vec4 groundColor{0.3f, 0.28f, 0.25f, 1.0f};

    /// Unit vector the light travels along (world space).
    Vec3 direction() const { return math::Normalized(transform().forward()); }

    void Fields(FieldVisitor& v) override {
        v.Field("color", color);
        v.Field("intensity", intensity);
        v.Field("skyColor", skyColor);
        v.Field("groundColor", groundColor);
    }
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace engine
