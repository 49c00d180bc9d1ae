/*
 * Polls the input system each frame and turns two configurable key presses into requests to the
 * static ads front. Results are only written to the world's log, and no reward is granted here.
 */
#include "screens/DeveloperAdKeys.h"

#include "ads/AdsDisplay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace screens {

void DeveloperAdKeys::Update() {
    const auto* input = world().FindSystem<engine::InputSystem>();
    if (input == nullptr)
        return;
    // The callbacks may run after this object has gone (the ads front outlives scenes): they hold only
    // the world's log.
    const engine::Log* journal = &world().log();
    // An empty key name switches its shortcut off. GetKeyDown is used so that one press makes one
    // request.
    if (!interstitialKey.empty() && input->GetKeyDown(interstitialKey)) {
        // Readiness only chooses the log text; the request below is made either way, so the path
        // without an ad can be tried too.
        journal->Info(Ads::AdsDisplay::InterstitialReady() ? "developer key: interstitial"
                                                           : "developer key: no interstitial ready");
        Ads::AdsDisplay::ShowInterstitial([journal] { journal->Info("developer key: interstitial ended"); },
                                          placement);
    }
    if (!rewardedKey.empty() && input->GetKeyDown(rewardedKey))
        Ads::AdsDisplay::ShowRewarded([journal](bool) { journal->Info("developer key: rewarded ad ended"); });
}

void DeveloperAdKeys::Fields(engine::FieldVisitor& v) {
    v.Field("interstitialKey", interstitialKey);
    v.Field("rewardedKey", rewardedKey);
    v.Field("placement", placement);
}

}  // namespace screens
