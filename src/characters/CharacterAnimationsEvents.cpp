/*
 * Turns the calls made by animation clips into events that other code subscribes to. A receiver
 * raises the event that matches it, and the one for both legs raises the left and right step
 * events, so step listeners need no third subscription. Nothing is remembered between calls: an
 * event raised while nobody listens is lost.
 */
#include "characters/CharacterAnimationsEvents.h"

namespace characters {

void CharacterAnimationsEvents::LeftLegOnGround() {
    OnLeftLegStep.Raise();
}

void CharacterAnimationsEvents::RightLegOnGround() {
    OnRightLegStep.Raise();
}

void CharacterAnimationsEvents::BothLegOnGround() {
    OnLeftLegStep.Raise();
    OnRightLegStep.Raise();
}

void CharacterAnimationsEvents::KickAnimationFinished() {
    OnKickAnimationFinished.Raise();
}

void CharacterAnimationsEvents::BottomKickAnimationAchievedKeyFrame() {
    OnBottomKickAnimationAchievedKeyFrame.Raise();
}

void CharacterAnimationsEvents::WakeUpAnimationFinished() {
    OnWakeUpAnimationFinished.Raise();
}

void CharacterAnimationsEvents::WinAnimationFinished() {
    OnWinAnimationFinished.Raise();
}

// Has to cover every event of the class: one added later and left out here would go on calling a
// listener that believes it has unsubscribed.
void CharacterAnimationsEvents::RemoveListener(const void* key) {
    OnKickAnimationFinished.RemoveAll(key);
    OnWakeUpAnimationFinished.RemoveAll(key);
    OnBottomKickAnimationAchievedKeyFrame.RemoveAll(key);
    OnWinAnimationFinished.RemoveAll(key);
    OnLeftLegStep.RemoveAll(key);
    OnRightLegStep.RemoveAll(key);
}

void CharacterAnimationsEvents::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("KickCollider_Leg", KickCollider_Leg);
    visitor.Field("Indicator_State", Indicator_State);
    visitor.Field("Trail_L", Trail_L);
    visitor.Field("Trail_R", Trail_R);
    // The strings are the names the clips call, so a renamed function must keep its string or its
    // event no longer arrives.
    visitor.Method("LeftLegOnGround", [this] { LeftLegOnGround(); });
    visitor.Method("RightLegOnGround", [this] { RightLegOnGround(); });
    visitor.Method("BothLegOnGround", [this] { BothLegOnGround(); });
    visitor.Method("KickAnimationFinished", [this] { KickAnimationFinished(); });
    visitor.Method("BottomKickAnimationAchievedKeyFrame", [this] { BottomKickAnimationAchievedKeyFrame(); });
    visitor.Method("WakeUpAnimationFinished", [this] { WakeUpAnimationFinished(); });
    visitor.Method("WinAnimationFinished", [this] { WinAnimationFinished(); });
}

}  // namespace characters
