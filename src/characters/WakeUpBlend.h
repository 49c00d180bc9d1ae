#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace characters {

class CharacterPhysics;

/// Sits on the character's model, next to its `Animator`: hides the jumps of a get-up. The turn that ends
/// a knock-down sets the body upright in one physics step, whatever roll it had left, and the wake-up clip
/// starts from the pose of a body lying straight (a frame or two later where the fall's pose was still
/// blending in); the model would jump by that roll. Instead, at the turn and at the clip's start, its hips
/// are kept where they were drawn the frame before, and the model eases from there into the clip over
/// `seconds`, turning about the hips. Only the drawing moves: the body, its colliders and a headless world
/// are left alone.
class WakeUpBlend : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WakeUpBlend";

    /// How long the model takes to reach the clip's pose...
    float seconds = 0.25f;
    /// ...or longer, where it has more to turn than this many degrees a second (the turn of a stalled
    /// roll may be half a revolution).
    float turnSpeed = 360.0f;
    /// The bone kept in place at the turn.
    engine::Ref<engine::Object> hips;
    /// The animator's state that plays the wake-up clip.
    std::string wakeUpState = "StandUp";

    /// The share of the offset still shown (1 at the turn, 0 once eased out).
    float weight() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Pose {
        engine::Vec3 position{0.0f};
        engine::Quat rotation = engine::math::Identity();
    };

    /// True in the frame the body was turned upright or the wake-up clip began.
    bool PoseJumped();
    /// The offset that puts the hips back where they were drawn last.
    void Begin(const engine::Transform& hipsTransform);
    void ApplyOffset(const engine::Transform& hipsTransform);
    void RestoreRestPose();

    CharacterPhysics* physics_ = nullptr;
    engine::Animator* animator_ = nullptr;
    int wakeUpStateHash_ = 0;
    Pose rest_;
    /// Where the hips were last drawn.
    Pose drawnHips_;
    bool hipsDrawn_ = false;
    bool wasUpright_ = false;
    bool wasInClip_ = false;
    /// The hips' offset at the turn: world translation, and world rotation about the hips.
    Pose offset_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool blending_ = false;
};

}  // namespace characters
