#include "game/FenceRotator.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"

namespace game {

void FenceRotator::Start() {
    if (!rotationSteps.empty())
        StartRoutine(RotateRoutine());
}

int FenceRotator::DrawNextStep() {
    const int count = static_cast<int>(rotationSteps.size());
    if (count <= 1)
        return 0;
    int next = currentStep_;
    while (next == currentStep_)
        next = random().Range(0, count);
    return next;
}

engine::Routine FenceRotator::RotateRoutine() {
    currentStep_ = random().Range(0, static_cast<int>(rotationSteps.size()));
    for (;;) {
        // Copied: the list is scene data and could be edited while the routine waits.
        const RotationStep step = rotationSteps[static_cast<std::size_t>(currentStep_)];
        co_await engine::wait::Seconds{step.delay};
        turnStart_ = time().time;
        while (time().time - turnStart_ < step.duration) {
            transform().Rotate(engine::Vec3(0.0f, step.speed * time().deltaTime, 0.0f));
            RefreshWalkableArea();
            co_await engine::wait::EndOfFrame{};
        }
        currentStep_ = DrawNextStep();
    }
}

void FenceRotator::RefreshWalkableArea() {
    // The fence is a wall of the walkable area: paths must go round it where it stands now. The area's
    // system spaces the builds out.
    if (auto* nav = world().FindSystem<engine::NavSystem>())
        nav->RequestRebuild();
}

void FenceRotator::Fields(engine::FieldVisitor& v) {
    v.Field("rotationSteps", rotationSteps);
}

}  // namespace game
