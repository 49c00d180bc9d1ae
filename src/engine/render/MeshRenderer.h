#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshShape.h"

namespace engine {

/// Draws a mesh at its object's transform, one material slot per sub-mesh (the last slot serves any
/// sub-meshes beyond the list). Procedural shapes are sized by `size` before the transform's scale.
class MeshRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    MeshShape shape = MeshShape::Box;
    /// A name in the world's `MeshLibrary`, when `shape` is Mesh.
    std::string mesh;
    /// Full extents: box and rounded box x, y, z; sphere and disc diameter x; capsule and cylinder
    /// diameter x and height y; plane x and z.
    Vec3 size{1.0f};
    /// Corner radius of a rounded box, world units.
    float roundness = 0.1f;
    std::vector<Material> materials{Material{}};

    /// Replaces every slot.
    void SetMaterials(std::vector<Material> slots);
    /// Sets the colour of one slot (growing the list when needed).
    void SetColor(const Vec4& color, int slot = 0);
    /// Grows on every change made through the setters, so caches can notice.
    std::uint64_t materialsVersion() const { return materialsVersion_; }

    void Fields(FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

private:
    std::uint64_t materialsVersion_ = 0;
};

}  // namespace engine
