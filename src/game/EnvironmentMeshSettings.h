#pragma once

#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/EnvironmentMaterialSettings.h"

namespace game {

/// One arena mesh and the slots to change for each of its two looks.
struct EnvironmentMeshSettings {
    engine::Ref<engine::MeshRenderer> meshRenderer;
    std::vector<EnvironmentMaterialSettings> skyEnvironment;
    /// Kept as scene data; the arena's set-up only applies the sky look.
    std::vector<EnvironmentMaterialSettings> waterEnvironment;

    void Fields(engine::FieldVisitor& v) {
        v.Field("meshRenderer", meshRenderer);
        v.Field("skyEnvironment", skyEnvironment);
        v.Field("waterEnvironment", waterEnvironment);
    }
};

}  // namespace game
