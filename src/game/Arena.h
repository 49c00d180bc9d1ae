#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/EnvironmentMeshSettings.h"
#include "game/Profile.h"

namespace game {

/// Dresses a level's arena once, when it starts: every arena plays in its sky look, so the stored
/// environment becomes "sky", the water hides, the fog shows and the meshes take their sky materials.
class Arena : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Arena";
    static constexpr std::string_view kSkyEnvironment = "sky";

    engine::Ref<Profile> profile;
    engine::Ref<engine::Object> water;
    engine::Ref<engine::Object> fog;
    std::vector<EnvironmentMeshSettings> meshSettings;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;

private:
    /// Puts the entry's sky materials into a copy of its renderer's list and hands the copy back. A slot
    /// outside the list is skipped rather than growing the list.
    static void ApplySkyLook(const EnvironmentMeshSettings& settings);
};

}  // namespace game
