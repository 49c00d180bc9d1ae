#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace characters {

/// Developer's bench for the roll-and-snap stand-up on a loose body: key D rolls the body over by forces
/// at two bones until its forward axis points nearly straight down, then snaps it there; key A turns it
/// at once about its origin bone by its tilt from upright. Needs a rigid body on its own object.
class Test : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Test";

    /// Within this many degrees of straight down the roll snaps.
    static constexpr float kSnapAngle = 5.0f;
    /// A body moving faster than this (squared speed) is left to settle before the next roll force.
    static constexpr float kMaxRollSquaredSpeed = 1.6f;
    static constexpr float kRollForceFactor = 0.015f;
    /// How far along the bone's up axis the roll force acts.
    static constexpr float kForceLift = 0.5f;

    engine::Ref<engine::Object> lb;
    engine::Ref<engine::Object> rb;
    engine::Ref<engine::Object> lf;
    engine::Ref<engine::Object> rf;
    engine::Ref<engine::Object> origin;
    bool tumbling = false;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    void TurnUprightAboutOrigin();
    void Roll();
};

}  // namespace characters
