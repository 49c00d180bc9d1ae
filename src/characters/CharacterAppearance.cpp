/*
 * Swaps the leading material slots of the leg and shoe renderers for the set that suits the
 * arena's environment. Each renderer's list is copied, changed and handed back through
 * SetMaterials, so further slots keep what they had. A later call with another environment
 * overwrites the same slots.
 */
#include "characters/CharacterAppearance.h"

#include <utility>

namespace characters {

namespace {

/// Writes `material` into `slot` of the renderer's list, growing a list that is too short so a sloppy
/// prefab still shows the environment instead of failing.
void PutInSlot(std::vector<engine::Material>& materials, std::size_t slot, const engine::Material& material) {
    // A list of one material asked for slot 1 grows to two; a list of three stays at three.
    if (materials.size() <= slot)
        materials.resize(slot + 1);
    materials[slot] = material;
}

}  // namespace

void CharacterAppearance::SetEnvironment(const std::string& environment) {
    const bool sky = environment == kSkyEnvironment;
    for (const auto& renderer : legsRenderers) {
        // An unassigned entry is passed over, so one gap does not keep the remaining renderers
        // from being dressed.
        if (!renderer)
            continue;
        std::vector<engine::Material> materials = renderer->materials;
        PutInSlot(materials, 0, sky ? legsSkyMaterial : legsWaterMaterial);
        renderer->SetMaterials(std::move(materials));
    }
    for (const auto& renderer : shoesRenderers) {
        if (!renderer)
            continue;
        std::vector<engine::Material> materials = renderer->materials;
        PutInSlot(materials, 0, sky ? shoesSkyMaterial : shoesWaterMaterial);
        // A shoe with a single material gains a second slot here.
        PutInSlot(materials, 1, sky ? soleSkyMaterial : soleWaterMaterial);
        renderer->SetMaterials(std::move(materials));
    }
}

void CharacterAppearance::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("legsWaterMaterial", legsWaterMaterial);
    visitor.Field("legsSkyMaterial", legsSkyMaterial);
    visitor.Field("shoesWaterMaterial", shoesWaterMaterial);
    visitor.Field("shoesSkyMaterial", shoesSkyMaterial);
    visitor.Field("soleWaterMaterial", soleWaterMaterial);
    visitor.Field("soleSkyMaterial", soleSkyMaterial);
    visitor.Field("legsRenderers", legsRenderers);
    visitor.Field("shoesRenderers", shoesRenderers);
}

}  // namespace characters
