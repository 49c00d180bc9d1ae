#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace characters {
class UserCharacter;
}
namespace control {
class SpawnPoint;
}
namespace screens {
class ReviveScreen;
}

namespace game {

/// The player's one chance per level to come back after a fall: with a rewarded ad ready it offers the
/// revive screen; when the player accepts and the ad ends, the player's character is put back at a free
/// spot and, a second later, the main loop hears that the revive succeeded. In every other case the
/// answer is "no revive" at once.
class Revival : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Revival";
    static constexpr std::string_view kCharacterLayer = "Character";
    /// A candidate is free when no character collider lies within this radius.
    static constexpr float kFreeRadius = 5.0f;
    static constexpr int kOverlapBufferSize = 100;
    static constexpr float kFinishDelaySeconds = 1.0f;

    using Callback = std::function<void(bool)>;

    engine::Ref<characters::UserCharacter> userCharacter;
    engine::Ref<screens::ReviveScreen> reviveScreen;
    /// Every spawn point of the scene, found when the revival starts.
    std::vector<engine::Ref<control::SpawnPoint>> foundSpawnPoints;
    /// The player's position when the revival starts.
    engine::Vec3 userStartPosition{0.0f};
    /// The main loop's callback of the current request.
    Callback onReviveFinished;

    /// Asks for a revive; `callback` later receives true once the player is back, false when there is
    /// none. Spends the level's chance whatever follows.
    void ReviveUser(Callback callback);
    /// `ReviveUser` has not been called yet in this level.
    bool available() const { return available_; }
    /// An offer or its ad is in progress.
    bool activated() const { return activated_; }

    /// `OnGuiOpened`: passed straight to the revive screen's `OnOpened`. Returns 0 without a screen.
    engine::Subscription SubscribeGuiOpened(std::function<void()> handler);
    void UnsubscribeGuiOpened(engine::Subscription subscription);

    /// The first of the player's start and the spawn points around which no character stands within
    /// `kFreeRadius`; the player's start when none is free.
    engine::Vec3 FindRevivePosition() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Start() override;

private:
    void OnReviveScreenClosed(bool accept);
    void OnRewardedAdFinished(bool rewarded);
    void RespawnUser();
    engine::Routine FinishReviveAfterDelay();
    void Finish(bool revived);

    bool available_ = true;
    bool activated_ = false;
};

}  // namespace game
