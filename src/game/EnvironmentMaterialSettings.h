#pragma once

#include "engine/core/FieldVisitor.h"
#include "engine/render/Material.h"

namespace game {

/// One material to put into one slot of an arena mesh's material list.
struct EnvironmentMaterialSettings {
    /// Slot in the renderer's list of materials.
    int materialIndex = 0;
    engine::Material material;

    void Fields(engine::FieldVisitor& v) {
        v.Field("materialIndex", materialIndex);
        v.Field("material", material);
    }
};

}  // namespace game
