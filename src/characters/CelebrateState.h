#pragma once

#include "characters/CharacterState.h"
#include "engine/anim/Animator.h"

namespace characters {

/// A winner frozen in place, playing a victory pose or dance until the match asks it to carry on; then it
/// runs again at the end of the win animation.
class CelebrateState final : public CharacterState {
public:
    static inline const int winnerHash = engine::Animator::StringToHash("Winner");
    static inline const int movingHash = engine::Animator::StringToHash("Moving");
    static inline const int danceHash = engine::Animator::StringToHash("Dance");
    /// Draws up to this value pick the victory pose alone; up to kDanceChance the dance alone; above it both.
    static constexpr float kWinnerChance = 0.6f;
    static constexpr float kDanceChance = 0.8f;

    explicit CelebrateState(CharacterPhysics& owner);

    void OnWin() override {}
    void ContinueAfterWin() override { continueRequested_ = true; }

    bool continueRequested() const { return continueRequested_; }

private:
    void HandleWinAnimationFinished();

    bool continueRequested_ = false;
};

}  // namespace characters
