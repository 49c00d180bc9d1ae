/*
 * Freezes the winner's body, picks a victory animation with one random draw and then waits for the
 * end of the win animation. That event leads to Move only once ContinueAfterWin has set the
 * request flag; until then it is ignored and the celebration goes on.
 */
#include "characters/CelebrateState.h"

#include "characters/CharacterPhysics.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace characters {

CelebrateState::CelebrateState(CharacterPhysics& owner) : CharacterState(owner) {
    if (owner.body != nullptr)
        owner.body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    engine::Animator* animator = owner.animator.get();
    if (animator != nullptr)
        animator->SetBool(movingHash, false);
    // Drawn even without an animator, so the owner's random sequence advances the same either way.
    const float draw = owner.random().Value();
    if (animator != nullptr) {
        // A draw of 0.5 gives the pose, 0.7 the dance and 0.9 both.
        if (draw <= kWinnerChance) {
            animator->SetBool(winnerHash, true);
        } else if (draw <= kDanceChance) {
            animator->SetBool(danceHash, true);
        } else {
            // The victory pose starts first, the dance follows at once.
            animator->SetBool(winnerHash, true);
            // Steps the animator between the two flags, so it sees Winner alone before Dance is
            // set.
            animator->Update(owner.time().deltaTime);
            animator->SetBool(danceHash, true);
        }
    }
    if (owner.animationsEvents)
        owner.animationsEvents->OnWinAnimationFinished.Add(this, [this] { HandleWinAnimationFinished(); });
}

void CelebrateState::HandleWinAnimationFinished() {
    if (!continueRequested_)
        return;
    CharacterPhysics& physics = characterPhysics();
    if (physics.animationsEvents)
        physics.animationsEvents->OnWinAnimationFinished.RemoveAll(this);
    if (physics.animator) {
        physics.animator->SetBool(winnerHash, false);
        physics.animator->SetBool(danceHash, false);
    }
    physics.SetActivity(Activity::Move);
}

}  // namespace characters
