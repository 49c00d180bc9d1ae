#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace characters {

/// The display hook of the player's fire-kick charge. The charge is handed over every frame; showing it
/// is left to the material of the sprite on this object, which does nothing with it yet.
class FireIndicator : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FireIndicator";

    /// The material of the renderer on this object, taken on creation (the default one when there is none).
    engine::Material spriteMaterial;

    /// The charge, 0..1. Has no visible effect.
    void Fill(float charge) { lastFill_ = charge; }
    /// The charge last handed over (for tools and tests).
    float lastFill() const { return lastFill_; }

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;

private:
    float lastFill_ = 0.0f;
};

}  // namespace characters
