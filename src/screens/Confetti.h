#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace screens {

/// The results screen's confetti. In its first active frame it moves under the main camera, keeping its
/// world placement, so that it follows the camera, then switches itself off and hides until a victory
/// shows it.
class Confetti : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Confetti";

    engine::Ref<engine::Camera> mainCamera;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void LateUpdate() override;
};

}  // namespace screens
