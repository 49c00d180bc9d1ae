/*
 * Turns contacts and trigger entries into pushes, falls and water or fog reactions, choosing by
 * the other object's tag. Fence hits, touches between knocked-down characters and leg hits each
 * work out a force and end in the virtual Push, so the concrete state decides what that force
 * does. The frame numbers that filter repeated hits are kept in CharacterPhysics, because states
 * are replaced at every switch and a number held here would be lost with them.
 */
#include "characters/CharacterState.h"

#include <cstdlib>

#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "game/Fence.h"
#include "game/GameSettings.h"

namespace characters {

namespace {

/// Contacts and leg hits within this many frames of the last accepted one are ignored.
constexpr std::int32_t kHitDebounceFrames = 2;
/// Camera-kick frequencies are percentages compared with a draw from 0 to 99.
constexpr int kPercentRange = 100;

}  // namespace

void CharacterState::Push(Character* pusher, const engine::Vec3& force) {
    (void)force;
    if (pusher != nullptr)
        pusher->HandleKickAtVictim();
}

void CharacterState::HandleCollision(const engine::Collision& collision) {
    if (collision.object == nullptr)
        return;
    if (collision.object->CompareTag("Fence")) {
        HandleFenceContact(collision);
    } else if (collision.object->CompareTag("Character")) {
        HandleCharacterContact(collision);
    }
}

void CharacterState::HandleFenceContact(const engine::Collision& collision) {
    CharacterPhysics& physics = characterPhysics();
    const std::int32_t frame = physics.time().frameCount;
    // A hit accepted in frame 100 blocks frame 101, and frame 102 is accepted again. A blocked hit
    // does not move the stored frame, so a character held against a fence is pushed again once the
    // window ends.
    if (frame < physics.lastFenceHitFrame + kHitDebounceFrames)
        return;
    physics.lastFenceHitFrame = frame;

    float push = physics.settings().userFencePush;
    if (!physics.IsUserByName()) {
        const game::Fence* fence =
            collision.collider != nullptr ? collision.collider->GetComponent<game::Fence>() : nullptr;
        if (fence == nullptr)
            fence = collision.object->GetComponent<game::Fence>();
        // A fence collider without its component pushes with the shared default.
        push = fence != nullptr ? fence->pushForce() : physics.settings().fencePushForce;
    }
    // The normal points from the fence towards this character. With a null pusher the base Push
    // notifies nobody.
    Push(nullptr, collision.normal * push);
}

void CharacterState::HandleCharacterContact(const engine::Collision& collision) {
    CharacterPhysics& physics = characterPhysics();
    Character* other = collision.object->GetComponentInParent<Character>();
    if (other == nullptr || other == physics.character)
        return;
    // Both characters have to be down. No frame filter applies here, so the push, of length 1 and
    // pointing away from the other, repeats with each reported contact.
    if (!other->knockedDown() || !physics.knockedDown)
        return;
    const engine::Vec3 away =
        engine::math::Normalized(physics.transform().position() - other->transform().position());
    Push(other, away);
}

void CharacterState::HandleTrigger(engine::Collider& other) {
    const engine::Object& volume = other.object();
    if (volume.CompareTag("Hole")) {
        // The owner's fall handling runs inside this call and replaces this state, so code added
        // after it could no longer count on being the current one.
        OnFallenDown.Raise();
    } else if (volume.CompareTag("Leg")) {
        HandleLegHit(other);
    } else if (volume.CompareTag("Water")) {
        OnWater();
    } else if (volume.CompareTag("Fog")) {
        OnFog();
    }
}

void CharacterState::HandleLegHit(engine::Collider& leg) {
    CharacterPhysics& physics = characterPhysics();
    Character* kicker = leg.object().GetComponentInParent<Character>();
    // A leg without a fighter above it, or this character's own leg, kicks nobody.
    if (kicker == nullptr || kicker == physics.character)
        return;
    // Tested after the own-leg check, so a character's own leg does not use up the window. All
    // kickers share it: another leg arriving one frame later is dropped.
    const std::int32_t frame = physics.time().frameCount;
    if (frame < physics.lastLegHitFrame + kHitDebounceFrames)
        return;
    physics.lastLegHitFrame = frame;

    const float kick = kicker->kickForce();
    const engine::Vec3 facing = kicker->transform().forward();
    float up = 0.0f;
    if (physics.kickTarget && !physics.kickTarget->IsKnockedDown())
        up = KickUpFactor(kicker->object());
    // The level part runs against the kicker's forward axis. Facing (0, 0, 1) with a kick of 10
    // and an up factor of 0.5 gives (0, 5, -10).
    engine::Vec3 force{-facing.x * kick, up * kick, -facing.z * kick};

    if (!physics.IsUserByName()) {
        const game::GameSettings& tuning = physics.settings();
        engine::Random& random = physics.random();
        const bool kickerIsUser = CharacterPhysics::IsUserName(kicker->object());
        bool cameraKick = false;
        const int first = random.Range(0, kPercentRange);
        // A frequency of 30 passes for draws 0 to 29, a 30 percent chance. A player's kick cannot
        // pass here and is decided by the second draw.
        if (tuning.bot_camKick_Frequency > static_cast<float>(first) && !kickerIsUser) {
            cameraKick = true;
        } else {
            const int second = random.Range(0, kPercentRange);
            cameraKick = tuning.user_camKick_Frequency > static_cast<float>(second) && kickerIsUser;
        }
        const engine::Camera* camera = cameraKick ? engine::Camera::Main(physics.world()) : nullptr;
        if (camera != nullptr) {
            const engine::Vec3 toCamera =
                engine::math::Normalized(camera->transform().position() - kicker->transform().position());
            const engine::Vec2 power = kickerIsUser ? tuning.user_camKick_Power : tuning.bot_camKick_Power;
            // Replaces the whole force, upward share included. The absolute value keeps it
            // pointing at the camera: a draw of -6 still pushes with 6.
            force = toCamera * std::abs(random.Range(power.x, power.y));
        }
    }
    Push(kicker, force);
}

float CharacterState::KickUpFactor(engine::Object& kicker) {
    CharacterPhysics& physics = characterPhysics();
    const game::GameSettings& tuning = physics.settings();
    engine::Random& random = physics.random();
    const bool victimIsUser = physics.IsUserByName();
    float up = victimIsUser ? tuning.botkickUp_user
                            : random.Range(tuning.botxbot_kickUp_Random.x, tuning.botxbot_kickUp_Random.y);
    // A kick by the player's character overrides the value chosen by victim above.
    if (CharacterPhysics::IsUserName(kicker))
        up = random.Range(tuning.userkickbot_Up_Random.x, tuning.userkickbot_Up_Random.y);
    if (victimIsUser)
        return up;
    // With `kick_lookAt` the bot would first face its own position, which leaves it as it is; the tilt
    // alone remains.
    engine::Transform& self = physics.transform();
    // The tilt adds to the current angles, so repeated kicks build up: (0, 90, 0) plus (10, 0, 0)
    // gives (10, 90, 0), and the next kick starts from there.
    self.SetLocalRotation(engine::math::Euler(self.localEulerAngles() + tuning.kickUp_Rotation));
    return up;
}

}  // namespace characters
