/*
 * After each animated frame the model is put back to its rest pose, the clip's own hips are read,
 * and a fading offset is laid on top. A detected jump measures that offset from the hips drawn
 * last frame; later frames only shrink it. The order in `LateUpdate` matters: restore before
 * measuring, apply after, and record the drawn hips last.
 */
#include "characters/WakeUpBlend.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterPhysics.h"
#include "characters/StandUpState.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace characters {

namespace math = engine::math;

void WakeUpBlend::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("seconds", seconds);
    visitor.Field("turnSpeed", turnSpeed);
    visitor.Field("hips", hips);
    visitor.Field("wakeUpState", wakeUpState);
}

void WakeUpBlend::Awake() {
    physics_ = object().GetComponentInParent<CharacterPhysics>();
    animator_ = object().GetComponent<engine::Animator>();
    wakeUpStateHash_ = engine::Animator::StringToHash(wakeUpState);
    rest_ = {transform().localPosition(), transform().localRotation()};
}

void WakeUpBlend::OnDisable() {
    // A model shown again starts from its body, not from a pose drawn before it was hidden.
    if (blending_)
        RestoreRestPose();
    blending_ = false;
    hipsDrawn_ = false;
}

float WakeUpBlend::weight() const {
    if (!blending_)
        return 0.0f;
    // `Begin` runs only with positive `seconds`, so `duration_` is above zero while blending. A
    // quarter of the way through, s = 0.25 and the weight is still about 0.84.
    const float s = math::Clamp01(elapsed_ / duration_);
    // Eased at both ends: the body lay still before, and the clip moves on after.
    return 1.0f - s * s * (3.0f - 2.0f * s);
}

void WakeUpBlend::LateUpdate() {
    const engine::Object* hipsObject = hips.get();
    // After the animation has posed the bones, before the disc below is laid on the floor.
    if (hipsObject == nullptr || world().FindSystem<engine::RenderSystem>() == nullptr)
        return;
    const engine::Transform& hipsTransform = hipsObject->transform();
    const bool jumped = PoseJumped();
    if (blending_) {
        elapsed_ += world().time().deltaTime;
        // Last frame's offset comes off first, otherwise it would pile up on itself frame after
        // frame.
        RestoreRestPose();
    }
    if (jumped) {
        RestoreRestPose();
        // Just after being enabled there is no drawn pose to start from, so a jump then shows
        // unblended.
        if (hipsDrawn_ && seconds > 0.0f)
            Begin(hipsTransform);
    }
    if (blending_ && elapsed_ >= duration_)
        blending_ = false;
    if (blending_)
        ApplyOffset(hipsTransform);
    // Recorded with the offset included, so a second jump in mid-blend continues from what was on
    // screen.
    drawnHips_ = {hipsTransform.position(), hipsTransform.rotation()};
    hipsDrawn_ = true;
}

bool WakeUpBlend::PoseJumped() {
    const auto* standUp =
        physics_ != nullptr ? dynamic_cast<const StandUpState*>(physics_->state()) : nullptr;
    const bool upright = standUp != nullptr && standUp->wakingUp;
    const bool inClip = animator_ != nullptr && animator_->GetCurrentState().nameHash == wakeUpStateHash_;
    // Both are rising edges: the turn and the clip's start each count once, even when they come
    // frames apart, and the later one restarts the blend.
    const bool jumped = (upright && !wasUpright_) || (inClip && !wasInClip_);
    wasUpright_ = upright;
    wasInClip_ = inClip;
    return jumped;
}

void WakeUpBlend::Begin(const engine::Transform& hipsTransform) {
    offset_.position = drawnHips_.position - hipsTransform.position();
    offset_.rotation = glm::normalize(drawnHips_.rotation * glm::inverse(hipsTransform.rotation()));
    // A quaternion and its negative are the same rotation; a non-negative w keeps the angle below
    // at 180 degrees or less.
    if (offset_.rotation.w < 0.0f)
        offset_.rotation = -offset_.rotation;
    const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, offset_.rotation.w)));
    // With the defaults a 180 degree turn takes 0.5 s, while 45 degrees would need 0.125 s and is
    // held to 0.25 s.
    duration_ = turnSpeed > 0.0f ? std::max(seconds, degrees / turnSpeed) : seconds;
    elapsed_ = 0.0f;
    blending_ = true;
}

void WakeUpBlend::ApplyOffset(const engine::Transform& hipsTransform) {
    const float w = weight();
    const engine::Vec3 pivot = hipsTransform.position();
    const engine::Quat turn = glm::slerp(math::Identity(), offset_.rotation, w);
    engine::Transform& model = transform();
    // The hips sit at the pivot, so the turn leaves them there and only the translation moves
    // them: at weight 1 they land exactly where they were drawn.
    model.SetPositionAndRotation(pivot + offset_.position * w + turn * (model.position() - pivot),
                                 glm::normalize(turn * model.rotation()));
}

void WakeUpBlend::RestoreRestPose() {
    transform().SetLocalPosition(rest_.position);
    transform().SetLocalRotation(rest_.rotation);
}

}  // namespace characters
