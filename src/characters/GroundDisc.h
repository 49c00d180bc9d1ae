#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

namespace characters {

/// The disc under a character: lies flat on the floor straight below the character's body, whatever the
/// body does (lying, on its head, in the air), instead of turning with the model it hangs under. Over no
/// floor (past an edge) it is hidden. Only drawn worlds move it; a headless one has nothing to show.
class GroundDisc : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GroundDisc";
    /// The floor layer looked for.
    static constexpr std::string_view kFloorLayer = "Arena";

    /// Height above the floor, so the disc does not flicker into it.
    float lift = 0.02f;
    /// How far below the body's centre the floor is looked for.
    float reach = 8.0f;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Show(bool shown);

    engine::Rigidbody* body_ = nullptr;
    engine::Vec3 shownScale_{1.0f};
    bool shown_ = true;
};

}  // namespace characters
