/*
 * Adds the player's own parts to a character: a charged kick, a crown and a follow camera. Victims
 * fill `fireKickPower`; a full charge sets `fireKickActive`, which stops the drain and strengthens
 * `kickForce` until `HandleKickStart` spends it. The camera is moved in `LateUpdate` while
 * `cameraFollowEnabled` holds; a win or a fall clears that flag and `Revive` sets it again.
 */
#include "characters/UserCharacter.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterPhysics.h"
#include "characters/FireIndicator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/Camera.h"
#include "game/GameSettings.h"

namespace characters {

namespace {

// Lets callers work before the settings pointer has been filled in.
const game::GameSettings& SettingsOf(const game::GameSettings* fetched) {
    return fetched != nullptr ? *fetched : game::GameSettings::instanceOrDefaults();
}

}  // namespace

void UserCharacter::Fields(engine::FieldVisitor& visitor) {
    Character::Fields(visitor);
    visitor.Field("mainCamera", mainCamera);
    visitor.Field("cameraTarget", cameraTarget);
    visitor.Field("crown", crown);
    visitor.Field("fireIndicator", fireIndicator);
    visitor.Method("Revive", [this] { Revive(); });
}

void UserCharacter::Awake() {
    Character::Awake();
    cameraScale = transform().localScale().x;
}

// `HandleKickStart` ends the bonus, so a kick meant to carry it has to read the force before that
// call.
float UserCharacter::kickForce() const {
    return fireKickActive ? SettingsOf(gameSettings).fireKickMultiplier * currentKickForce : currentKickForce;
}

void UserCharacter::ShowCrown(bool show, bool immediately) {
    engine::Object* crownObject = crown.get();
    if (!show) {
        // Hiding also cancels a delayed show; otherwise the crown would come back when the wait
        // ends.
        if (crownRoutine)
            StopRoutine(crownRoutine);
        crownRoutine.Reset();
        if (crownObject != nullptr)
            crownObject->SetActive(false);
        return;
    }
    if (crownObject == nullptr || crownObject->activeSelf())
        return;
    if (immediately) {
        crownObject->SetActive(true);
        return;
    }
    // A show already pending keeps its timing. Starting a second one would leave the first out of reach
    // of a later hide, and the crown would appear on a character that lost the lead meanwhile.
    if (!crownRoutine)
        crownRoutine = StartRoutine(ShowCrownDelayed());
}

engine::Routine UserCharacter::ShowCrownDelayed() {
    co_await engine::wait::Seconds{kCrownDelay};
    if (engine::Object* crownObject = crown.get())
        crownObject->SetActive(true);
    // Clearing the handle lets a later `ShowCrown` start a new wait and makes `isCrownVisible` go
    // by the object again.
    crownRoutine.Reset();
}

// A crown still waiting for its delay already counts as visible.
bool UserCharacter::isCrownVisible() const {
    if (crownRoutine)
        return true;
    const engine::Object* crownObject = crown.get();
    return crownObject != nullptr && crownObject->activeSelf();
}

void UserCharacter::IncreaseVictims(std::int32_t points) {
    Character::IncreaseVictims(points);
    ChargeFireKick(points);
}

void UserCharacter::ChargeFireKick(std::int32_t points) {
    // With a fraction of 0.25, three points give 0.75; two more give 1.25, which is cut to 1 and
    // arms the kick.
    fireKickPower += SettingsOf(gameSettings).fireKickPowerFractionForVictim * static_cast<float>(points);
    if (fireKickPower >= 1.0f) {
        fireKickActive = true;
        fireKickPower = 1.0f;
    }
    if (FireIndicator* indicator = fireIndicator.get())
        indicator->Fill(fireKickPower);
}

void UserCharacter::Update() {
    // A full charge doesn't drain. Otherwise a loss of 0.1 over a frame of 0.02 seconds takes
    // 0.002, never going below 0.
    if (!fireKickActive) {
        const float drain = SettingsOf(gameSettings).fireKickPowerLostFraction * time().deltaTime;
        fireKickPower = std::max(fireKickPower - drain, 0.0f);
    }
    if (FireIndicator* indicator = fireIndicator.get())
        indicator->Fill(fireKickPower);
}

void UserCharacter::SetWinner() {
    Character::SetWinner();
    // The last camera step must come before the flag is cleared, since `CameraStep` does nothing
    // afterwards.
    CameraStep();
    cameraFollowEnabled = false;
}

void UserCharacter::HandleKickAtVictim() {
    if (auto* services = world().Find<engine::platform::PlatformServices>())
        services->haptics().RigidImpact();
}

void UserCharacter::HandleKickStart() {
    // A partial charge survives a kick; only a full one is spent.
    if (fireKickActive) {
        fireKickPower = 0.0f;
        fireKickActive = false;
    }
}

void UserCharacter::Revive() {
    cameraFollowEnabled = true;
    if (characterPhysics != nullptr)
        characterPhysics->SetActivity(Activity::Idle);
    ShowName(true);
    ShowEyes(true);
}

void UserCharacter::LateUpdate() {
    CameraStep();
}

void UserCharacter::RaiseFallenDown() {
    // Cleared before the base call, so whatever that call sets off finds the camera already
    // stopped.
    cameraFollowEnabled = false;
    Character::RaiseFallenDown();
}

engine::Object* UserCharacter::camera() {
    if (!mainCamera) {
        // Scenes that leave the link empty get the camera the renderer draws with.
        if (engine::Camera* main = engine::Camera::Main(world()))
            mainCamera = &main->object();
    }
    return mainCamera.get();
}

void UserCharacter::CameraStep() {
    if (!cameraFollowEnabled)
        return;
    const float scale = transform().localScale().x;
    // Once growth has finished and the two scales differ by more than 0.01, each call adds one
    // step, counted in calls and not in seconds, up to 1.
    if (std::abs(cameraScale - scale) > 0.01f && growFinished && cameraScale < 1.0f)
        cameraScale = std::clamp(cameraScale + kCameraScaleStep, 0.0f, 1.0f);
    engine::Object* cameraObject = camera();
    if (cameraObject == nullptr)
        return;
    const engine::Vec3 target = cameraTarget ? cameraTarget->transform().position() : transform().position();
    const float distance = SettingsOf(gameSettings).camDist * cameraScale;
    // Height and setback are equal, so the camera sits 45 degrees above the target along the
    // world's Z axis, whichever way the character faces. With `camDist` 10 and scale 0.5, a target
    // at (2, 0, 3) puts it at (2, 5, -2).
    cameraObject->transform().SetPosition({target.x, target.y + distance, target.z - distance});
}

}  // namespace characters
