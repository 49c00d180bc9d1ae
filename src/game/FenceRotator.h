#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/RotationStep.h"

namespace game {

/// Turns a fence piece for the whole match: rest, turn, then another step drawn at random that differs
/// from the last one. With a single step that step repeats; without steps the fence stands still.
class FenceRotator : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FenceRotator";

    std::vector<RotationStep> rotationSteps;

    /// The step being rested or turned; -1 before the first draw.
    int currentStep() const { return currentStep_; }

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;

private:
    engine::Routine RotateRoutine();
    /// A step index other than the current one (the only one when there is a single step).
    int DrawNextStep();
    void RefreshWalkableArea();

    int currentStep_ = -1;
    float turnStart_ = 0.0f;
};

}  // namespace game
