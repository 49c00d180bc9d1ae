/*
 * Sets up the arena's look in one pass at start: the profile's environment first, then the water
 * and fog objects, then the materials mesh by mesh. An unset reference skips only its own step,
 * and the others still run.
 */
#include "game/Arena.h"

#include "engine/core/Object.h"

namespace game {

void Arena::Start() {
    if (Profile* p = profile.get())
        p->SetActiveEnvironment(kSkyEnvironment);
    if (engine::Object* w = water.get())
        w->SetActive(false);
    if (engine::Object* f = fog.get())
        f->SetActive(true);
    for (const EnvironmentMeshSettings& settings : meshSettings)
        ApplySkyLook(settings);
}

void Arena::ApplySkyLook(const EnvironmentMeshSettings& settings) {
    engine::MeshRenderer* renderer = settings.meshRenderer.get();
    if (renderer == nullptr)
        return;
    std::vector<engine::Material> materials = renderer->materials;
    for (const EnvironmentMaterialSettings& slot : settings.skyEnvironment) {
        // The sign is tested before the cast because -1 as a size_t would become a huge number.
        // With 3 materials, slots 0 to 2 are replaced and slot 3 is skipped.
        if (slot.materialIndex < 0 || static_cast<std::size_t>(slot.materialIndex) >= materials.size())
            continue;
        materials[static_cast<std::size_t>(slot.materialIndex)] = slot.material;
    }
    renderer->SetMaterials(std::move(materials));
}

void Arena::Fields(engine::FieldVisitor& v) {
    v.Field("profile", profile);
    v.Field("water", water);
    v.Field("fog", fog);
    v.Field("meshSettings", meshSettings);
}

}  // namespace game
