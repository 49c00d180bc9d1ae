#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace characters {

/// Dresses a character's legs, shoes and soles in the materials of the arena's environment: one set for
/// "sky", the other for every other environment (the water arenas).
class CharacterAppearance : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterAppearance";
    static constexpr std::string_view kSkyEnvironment = "sky";

    engine::Material legsWaterMaterial;
    engine::Material legsSkyMaterial;
    engine::Material shoesWaterMaterial;
    engine::Material shoesSkyMaterial;
    engine::Material soleWaterMaterial;
    engine::Material soleSkyMaterial;
    /// Slot 0 takes the legs' material.
    std::vector<engine::Ref<engine::MeshRenderer>> legsRenderers;
    /// Slot 0 takes the shoe material, slot 1 the sole material.
    std::vector<engine::Ref<engine::MeshRenderer>> shoesRenderers;

    /// "sky" exactly (case-sensitive) picks the sky materials; any other text the water ones.
    void SetEnvironment(const std::string& environment);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace characters
