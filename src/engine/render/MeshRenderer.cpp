/*
 * Changes material slots, raising one version counter with each change, and hands the component's
 * editable fields to a visitor.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::SetMaterials(std::vector<Material> slots) {
    materials = std::move(slots);
    ++materialsVersion_;
}

void MeshRenderer::SetColor(const Vec4& color, int slot) {
    if (slot < 0)
        return;
    // Slots added by growing start as default materials: slot 3 on a one-slot list makes four.
    if (static_cast<std::size_t>(slot) >= materials.size())
        materials.resize(static_cast<std::size_t>(slot) + 1);
    materials[static_cast<std::size_t>(slot)].color = color;
    ++materialsVersion_;
}

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("shape", shape, kMeshShapeNames);
    v.Field("mesh", mesh);
    v.Field("size", size);
    v.Field("roundness", roundness);
    v.Field("materials", materials);
}

}  // namespace engine
