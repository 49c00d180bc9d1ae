/*
 * Turns leg-step events from the animation relay into footprints. Start subscribes one handler per
 * leg; the handlers share StepWith, which probes for the floor under the foot, and a hit lets
 * PlaceStep move the next pooled footprint there. The subscriptions are keyed by this, which is
 * how OnDestroy finds them again.
 */
#include "characters/CharacterTrail.h"

#include "characters/CharacterAnimationsEvents.h"
#include "characters/Step.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace characters {

void CharacterTrail::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("steps", steps);
    visitor.Field("animationsEvents", animationsEvents);
    visitor.Field("leftLeg", leftLeg);
    visitor.Field("rightLeg", rightLeg);
    visitor.Field("nextStepIndex", nextStepIndex);
}

void CharacterTrail::Start() {
    if (!animationsEvents)
        return;
    // Both live as long as the character.
    animationsEvents->OnLeftLegStep.Add(this, [this] { OnLeftLegStepTrail(); });
    animationsEvents->OnRightLegStep.Add(this, [this] { OnRightLegStepTrail(); });
}

void CharacterTrail::OnDestroy() {
    // The relay normally goes with the character; this covers a trail removed on its own.
    if (!animationsEvents)
        return;
    animationsEvents->OnLeftLegStep.RemoveAll(this);
    animationsEvents->OnRightLegStep.RemoveAll(this);
}

void CharacterTrail::OnLeftLegStepTrail() {
    StepWith(leftLeg);
}

void CharacterTrail::OnRightLegStepTrail() {
    StepWith(rightLeg);
}

void CharacterTrail::StepWith(const engine::Ref<engine::Object>& foot) {
    if (!foot || !alive())
        return;
    auto* physics = world().FindSystem<engine::PhysicsSystem>();
    if (physics == nullptr)
        return;
    const engine::Vec3 position = foot->transform().position();
    const int floor = world().layers().NameToLayer(kFloorLayer);
    // A negative index must stop here, because shifting the mask by it below would be undefined
    // behaviour.
    if (floor < 0)
        return;
    engine::RaycastHit hit;
    // Starting above the foot lets one that has sunk into the floor still hit: a foot at height
    // 0.3 is probed from 1.3 down to -0.7.
    if (physics->Raycast(position + engine::Vec3(0.0f, kProbeLift, 0.0f), engine::math::kDown, kProbeLength,
                         hit, engine::LayerMask{1} << floor))
        PlaceStep(position);
}

void CharacterTrail::PlaceStep(const engine::Vec3& position) {
    if (steps.empty())
        return;
    // The index is a visited field and the pool is public, so either may change from outside; an
    // index out of range restarts at 0.
    if (nextStepIndex < 0 || nextStepIndex >= static_cast<int>(steps.size()))
        nextStepIndex = 0;
    const engine::Ref<Step>& step = steps[static_cast<std::size_t>(nextStepIndex)];
    const float yaw = transform().eulerAngles().y;
    if (step)
        step->ShowAt({position.x, kStepHeight, position.z}, engine::math::AngleAxis(yaw, engine::math::kUp));
    // Moves on even when the slot is empty, so a missing footprint costs one step and does not
    // stall the ring. With four slots, 3 wraps to 0.
    nextStepIndex = (nextStepIndex + 1) % static_cast<int>(steps.size());
}

}  // namespace characters
