/*
 * Runs one revive request from offer to answer as a chain of callbacks. ReviveUser keeps the
 * caller's callback and opens the screen, the screen's closing starts the rewarded ad, and the
 * ad's result leads either to a respawn with a delayed yes or to an immediate no. Start has to run
 * first, because it records the positions the respawn chooses from. The spent chance and the
 * running offer are separate flags, and the second is cleared before the delayed answer arrives.
 */
#include "game/Revival.h"

#include <array>

#include "ads/AdsDisplay.h"
#include "characters/UserCharacter.h"
#include "control/SpawnPoint.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "screens/ReviveScreen.h"

namespace game {

void Revival::Start() {
    std::vector<control::SpawnPoint*> points;
    object().scene().FindComponents(points);
    foundSpawnPoints.clear();
    for (control::SpawnPoint* point : points)
        foundSpawnPoints.emplace_back(point);
    if (characters::UserCharacter* user = userCharacter.get())
        userStartPosition = user->transform().position();
}

void Revival::ReviveUser(Callback callback) {
    // Spent before the checks below, so a missing screen or ad uses up the chance too.
    available_ = false;
    screens::ReviveScreen* screen = reviveScreen.get();
    if (screen != nullptr && Ads::AdsDisplay::RewardedAdReady()) {
        activated_ = true;
        onReviveFinished = std::move(callback);
        screen->OnClosed.Add(this, [this](bool accept) { OnReviveScreenClosed(accept); });
        screen->Open();
        screen->StartTimer();
        return;
    }
    if (callback)
        callback(false);
}

void Revival::OnReviveScreenClosed(bool accept) {
    // Takes off the handler that ReviveUser added for this offer; left on, it would run again at a
    // later closing of the same screen.
    if (screens::ReviveScreen* screen = reviveScreen.get())
        screen->OnClosed.RemoveLatest(this);
    if (accept) {
        // The ads front outlives this scene: the answer must not reach a revival that is gone.
        Ads::AdsDisplay::ShowRewarded([self = engine::Ref<Revival>(this)](bool rewarded) {
            if (Revival* revival = self.get())
                revival->OnRewardedAdFinished(rewarded);
        });
        return;
    }
    activated_ = false;
    Finish(false);
}

void Revival::OnRewardedAdFinished(bool rewarded) {
    // Cleared before the respawn, so activated() is already false during the delay that precedes
    // the yes.
    activated_ = false;
    if (rewarded)
        RespawnUser();
    else
        Finish(false);
}

void Revival::RespawnUser() {
    characters::UserCharacter* user = userCharacter.get();
    if (user == nullptr) {
        Finish(false);
        return;
    }
    engine::Transform& t = user->transform();
    t.SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetPosition(FindRevivePosition());
    user->Revive();
    StartRoutine(FinishReviveAfterDelay());
}

engine::Routine Revival::FinishReviveAfterDelay() {
    co_await engine::wait::Seconds{kFinishDelaySeconds};
    Finish(true);
}

void Revival::Finish(bool revived) {
    if (onReviveFinished)
        onReviveFinished(revived);
}

engine::Vec3 Revival::FindRevivePosition() const {
    auto* physics = world().FindSystem<engine::PhysicsSystem>();
    // With no physics system or no such layer nothing can be tested, so the start position is
    // taken unchecked.
    if (physics == nullptr)
        return userStartPosition;
    const int layer = world().layers().FindLayer(kCharacterLayer);
    if (layer < 0)
        return userStartPosition;
    // Turns the layer's index into a single-bit mask, so that the overlap test counts that layer
    // alone: index 3 gives 8.
    const engine::LayerMask mask = engine::LayerMask{1u} << static_cast<unsigned>(layer);
    std::array<engine::Collider*, kOverlapBufferSize> buffer{};
    const auto isFree = [&](const engine::Vec3& at) {
        return physics->OverlapSphere(at, kFreeRadius, buffer, mask) == 0;
    };
    if (isFree(userStartPosition))
        return userStartPosition;
    // Tried in the order Start found them; a point that has gone since then is skipped.
    for (const auto& pointRef : foundSpawnPoints) {
        const control::SpawnPoint* point = pointRef.get();
        if (point == nullptr)
            continue;
        const engine::Vec3 at = point->position();
        if (isFree(at))
            return at;
    }
    return userStartPosition;
}

engine::Subscription Revival::SubscribeGuiOpened(std::function<void()> handler) {
    screens::ReviveScreen* screen = reviveScreen.get();
    return screen != nullptr ? screen->OnOpened.Add(std::move(handler)) : 0;
}

void Revival::UnsubscribeGuiOpened(engine::Subscription subscription) {
    if (screens::ReviveScreen* screen = reviveScreen.get())
        screen->OnOpened.Remove(subscription);
}

void Revival::Fields(engine::FieldVisitor& v) {
    v.Field("userCharacter", userCharacter);
    v.Field("reviveScreen", reviveScreen);
}

}  // namespace game
