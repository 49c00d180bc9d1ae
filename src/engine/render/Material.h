#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine {

/// How one slot of a mesh renderer looks. A slot with a `name` that the world's `MaterialLibrary`
/// knows takes that shared material instead, so many renderers change together.
struct Material {
    /// Shared material to follow ("EnvironmentColor"); empty for a material of this slot alone.
    std::string name;
    /// RGBA 0..1, multiplied with the texture.
    Vec4 color{1.0f};
    /// A name in the world's `TextureLibrary`; empty for plain colour.
    std::string texture;
    /// Blended over what is behind it and drawn after every opaque mesh.
    bool transparent = false;

    void Fields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("color", color);
        v.Field("texture", texture);
        v.Field("transparent", transparent);
    }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
