/*
 * Drives one character by handing frames, physics steps, contacts and triggers to a single current
 * state object, which SetActivity replaces. Replaced states wait in a retired list until the next
 * Update or FixedUpdate, because a switch can be requested from inside the state being replaced. A
 * fall reaches HandleFall through the state's OnFallenDown event, whether a trigger or the arena
 * check raised it; HandleFall credits the last pusher and switches to Fall. Awake has to run
 * first, since it fetches the sibling components and builds the first state.
 */
#include "characters/CharacterPhysics.h"

#include <algorithm>

#include <cmath>
#include <string>

#include "characters/BottomKickState.h"
#include "characters/CelebrateState.h"
#include "characters/Character.h"
#include "characters/CharacterInput.h"
#include "characters/CharacterKick.h"
#include "characters/FallState.h"
#include "characters/IdleState.h"
#include "characters/KickState.h"
#include "characters/MoveState.h"
#include "characters/PushedState.h"
#include "characters/StandUpState.h"
#include "characters/kickLeg.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/GameSettings.h"

namespace characters {

namespace {

/// The growth tween's phases: a wait, an overshoot to n + 2 steps, the settle to n steps.
constexpr float kGrowDelay = 0.5f;
constexpr float kGrowOvershootSeconds = 0.15f;
constexpr float kGrowSettleSeconds = 0.075f;
constexpr float kGrowOvershootSteps = 2.0f;
/// A scale this close to the maximum counts as fully grown.
constexpr float kMaxScaleTolerance = 0.01f;

}  // namespace

// Building a state already acts on the character through the constructor's entry steps, so call
// this only for a real switch. An activity without a case here ends up as IdleState.
std::unique_ptr<CharacterState> CharacterPhysics::CreateState(Activity activity) {
    switch (activity) {
        case Activity::Idle:
            return std::make_unique<IdleState>(*this);
        case Activity::Move:
            return std::make_unique<MoveState>(*this);
        case Activity::Pushed:
            return std::make_unique<PushedState>(*this);
        case Activity::StandUp:
            return std::make_unique<StandUpState>(*this);
        case Activity::Kick:
            return std::make_unique<KickState>(*this);
        case Activity::BottomKick:
            return std::make_unique<BottomKickState>(*this);
        case Activity::Celebrate:
            return std::make_unique<CelebrateState>(*this);
        case Activity::Fall:
            return std::make_unique<FallState>(*this);
    }
    // An activity outside the enumeration (a damaged scene value) holds the character still.
    return std::make_unique<IdleState>(*this);
}

void CharacterPhysics::SetActivity(Activity activity) {
    if (activity == Activity::Move)
        knockedDown = false;
    // The dropped state hears no more animation events, but stays alive until the next frame or step:
    // this switch may come from inside one of its own calls.
    if (state_) {
        if (animationsEvents)
            animationsEvents->RemoveListener(state_.get());
        // Moving the pointer out leaves state_ null until the new state is stored, and activity_
        // keeps the old value as long. The event below and the new state's constructor both run in
        // that gap, so state() gives them null.
        retired_.push_back(std::move(state_));
    }
    OnActivityChanged.Raise(activity_, activity);
    std::unique_ptr<CharacterState> next = CreateState(activity);
    CharacterState* current = next.get();
    state_ = std::move(next);
    activity_ = activity;
    // Cleared before the check below, so a celebration uses up the pending win and is not told of
    // it again.
    if (activity == Activity::Celebrate)
        winPending = false;
    // Each state carries its own event, so the fall handling is subscribed anew at every switch.
    // Without it neither a hole nor the arena check would make the character fall.
    current->OnFallenDown.Add(this, [this] { HandleFall(); });
    // Comes last, with state_ and activity_ in place: a state may answer the win with a switch of
    // its own, and that nested call has to find this state as the current one to retire it.
    if (winPending)
        current->OnWin();
}

void CharacterPhysics::Push(Character* pusher, const engine::Vec3& force) {
    if (state_)
        state_->Push(pusher, force);
}

void CharacterPhysics::AddPower(std::int32_t victims) {
    const game::GameSettings& tuning = settings();
    const float n = static_cast<float>(victims);
    // The loss is a share of the bots' initial speed for the player's character too. With an
    // initial speed of 5, a bonus of 0.02 and 3 victims the limit drops by 0.3.
    maxSpeed -= tuning.botCharacterInitialSpeed * tuning.characterSpeedBonus * n;

    const engine::Vec3 scale = transform().localScale();
    if (std::abs(scale.x - tuning.characterMaxScale) > kMaxScaleTolerance) {
        if (character != nullptr)
            character->StartGrow();
        // Both targets are absolute sizes worked out from the scale at the moment of the call.
        // From scale 1, with a delta of 0.1 and 2 victims, the character swells to 1.4 and settles
        // at 1.2.
        const engine::Vec3 overshoot =
            scale + engine::Vec3((n + kGrowOvershootSteps) * tuning.characterScaleDelta);
        const engine::Vec3 settled = scale + engine::Vec3(n * tuning.characterScaleDelta);
        if (auto* tweens = world().FindSystem<engine::TweenSystem>()) {
            engine::Sequence grow = tweens->CreateSequence();
            // The growth takes 0.5 + 0.15 + 0.075 = 0.725 seconds, and the character can be
            // destroyed meanwhile, so the callback holds a Ref and tests it before use.
            grow.AppendInterval(kGrowDelay)
                .Append(tweens->Scale(transform(), overshoot, kGrowOvershootSeconds))
                .Append(tweens->Scale(transform(), settled, kGrowSettleSeconds))
                .OnComplete([ref = engine::Ref<CharacterPhysics>(this)] {
                    if (ref)
                        ref->HandleGrowFinished();
                });
        } else {
            // Without tweens the character takes its new size at once.
            transform().SetLocalScale(settled);
            HandleGrowFinished();
        }
    }

    if (body != nullptr)
        body->SetMass(body->mass() * (1.0f + tuning.characterScaleDelta));
    if (character != nullptr && character->isUserCharacter() && animator)
        animator->SetFloat(speedFactorHash,
                           animator->GetFloat(speedFactorHash) + tuning.userCharacterSpeedCheatingFactor * n);
}

void CharacterPhysics::SetWinner() {
    // The flag outlives the current state: it stays set through later switches until one of them
    // is to Celebrate or ContinueAfterWin clears it.
    winPending = true;
    if (state_)
        state_->OnWin();
}

void CharacterPhysics::ContinueAfterWin() {
    // Clearing the flag alone would leave a push or a kick that was told of the win heading for Celebrate,
    // where nobody would ask the character to carry on.
    winPending = false;
    if (state_)
        state_->ContinueAfterWin();
}

bool CharacterPhysics::attackAllowed() const {
    return state_ ? state_->AttackAllowed() : true;
}

engine::Vec3 CharacterPhysics::originPosition() const {
    return origin ? origin->transform().position() : transform().position();
}

bool CharacterPhysics::outsideArena() const {
    // Without a bound, as before Start has run, nothing counts as outside.
    return arenaBound && !arenaBound->Contains(transform().position());
}

engine::Vec3 CharacterPhysics::velocity() const {
    return body != nullptr ? body->velocity() : engine::Vec3(0.0f);
}

const game::GameSettings& CharacterPhysics::settings() const {
    return gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
}

bool CharacterPhysics::IsUserName(const engine::Object& object) {
    // The mark matches anywhere in the name and with exact case: "BlueUser2" counts, "user" does
    // not.
    return object.name().find(kUserNameMark) != std::string::npos;
}

bool CharacterPhysics::IsUserByName() const {
    return IsUserName(object());
}

void CharacterPhysics::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("animator", animator);
    visitor.Field("animationsEvents", animationsEvents);
    visitor.Field("lb", lb);
    visitor.Field("rb", rb);
    visitor.Field("lf", lf);
    visitor.Field("rf", rf);
    visitor.Field("origin", origin);
    visitor.Field("maxSpeed", maxSpeed);
    visitor.Field("standingTiltInertiaFactor", standingTiltInertiaFactor);
    visitor.Method("SetWinner", [this] { SetWinner(); });
    visitor.Method("ContinueAfterWin", [this] { ContinueAfterWin(); });
}

void CharacterPhysics::SetBodyStanding(bool standing) {
    // A kinematic body does not respond to torque, so its inertia is left alone, and a factor of 1
    // would change nothing.
    if (body == nullptr || body->isKinematic() || standingTiltInertiaFactor == 1.0f)
        return;
    // Read once, before the first SetInertiaTensor below, since a later reading could return a
    // braced value. For a body with an automatic tensor limpInertia_ stays empty, which selects
    // the reset below.
    if (!limpInertiaTaken_) {
        // The body's own inertia, as its prefab gives it (or the colliders' when it gives none), is the limp
        // one.
        limpInertiaTaken_ = true;
        if (!body->automaticInertiaTensor())
            limpInertia_ = body->inertiaTensor();
    }
    // The limp inertia is restored first even when bracing, so the factor applies once however
    // often this is called. Limp moments of (2, 1, 2) with a factor of 3 give (6, 1, 6); without
    // this step a second bracing would give (18, 1, 18).
    if (limpInertia_)
        body->SetInertiaTensor(*limpInertia_);
    else
        body->ResetInertiaTensor();
    if (!standing)
        return;
    const engine::Vec3 limp = body->inertiaTensor();
    if (limp == engine::Vec3(0.0f))
        return;  // no simulation: nothing to brace
    // A negative factor counts as 0. The y moment is left out, so the body spins about its upright
    // axis as easily as before.
    const float factor = std::max(standingTiltInertiaFactor, 0.0f);
    body->SetInertiaTensor({limp.x * factor, limp.y, limp.z * factor});
}

void CharacterPhysics::Awake() {
    input = GetComponent<CharacterInput>();
    body = GetComponent<engine::Rigidbody>();
    kick = GetComponent<CharacterKick>();
    character = GetComponent<Character>();

    // Settled before the leg lookup, which hands its collider to this object.
    if (!animationsEvents)
        animationsEvents = object().GetComponentInChildren<CharacterAnimationsEvents>(true);
    if (auto* marker = object().GetComponentInChildren<kickLeg>(true)) {
        if (auto* leg = marker->GetComponent<engine::BoxCollider>()) {
            if (animationsEvents)
                animationsEvents->KickCollider_Leg = leg;
            // The leg starts disabled, so it hits nobody until a kick enables it.
            leg->SetEnabled(false);
        }
    }

    gameSettings = game::GameSettings::instance();
    const game::GameSettings& tuning = settings();
    maxSpeed = character != nullptr && character->isUserCharacter() ? tuning.userCharacterInitialSpeed
                                                                    : tuning.botCharacterInitialSpeed;
    // Comes last, so that the first state is built with the components, settings and speed limit
    // in place.
    SetActivity(Activity::Idle);
}

void CharacterPhysics::Start() {
    if (body != nullptr)
        body->SetDrag(settings().characterDragAmount);
    arenaBound = ArenaBound::Of(object().scene());
}

void CharacterPhysics::Update() {
    ReleaseRetiredStates();
    if (state_)
        state_->Tick();
}

void CharacterPhysics::FixedUpdate() {
    ReleaseRetiredStates();
    // Whoever left the arena without meeting the hole (flung past its edge, or through it in one step)
    // falls out all the same, as through the hole.
    if (state_ && activity_ != Activity::Fall && outsideArena())
        state_->OnFallenDown.Raise();
    if (state_)
        state_->PhysicsTick();
}

void CharacterPhysics::OnCollisionEnter(const engine::Collision& collision) {
    // Noted before the state reacts, so a state reading the contact times finds this contact
    // included.
    NoteGroundContact(collision);
    if (state_)
        state_->HandleCollision(collision);
}

void CharacterPhysics::OnCollisionStay(const engine::Collision& collision) {
    NoteGroundContact(collision);
    if (state_)
        state_->HandleCollision(collision);
}

void CharacterPhysics::NoteGroundContact(const engine::Collision& collision) {
    // A contact pushing the body up from below is footing; by anything but another character, ground.
    constexpr float kMinGroundNormalY = 0.5f;
    // A normal with y = 0.5 leans 60 degrees from straight up: a slope of 45 degrees (0.71) counts
    // as footing, one of 70 degrees (0.34) does not.
    if (collision.normal.y < kMinGroundNormalY)
        return;
    footingContactTime = world().time().time;
    // Standing on another character therefore refreshes footingContactTime alone, while a contact
    // without an object counts as ground.
    if (collision.object != nullptr && collision.object->CompareTag("Character"))
        return;
    groundContactTime = world().time().time;
}

void CharacterPhysics::OnTriggerEnter(engine::Collider& other) {
    if (state_)
        state_->HandleTrigger(other);
}

void CharacterPhysics::OnDestroy() {
    // The states die with this component, but the events object may still hold them as listener
    // keys; a late animation event must not reach a freed state.
    if (animationsEvents) {
        if (state_)
            animationsEvents->RemoveListener(state_.get());
        for (const auto& old : retired_)
            animationsEvents->RemoveListener(old.get());
    }
    kickTarget.reset();
}

void CharacterPhysics::HandleFall() {
    if (Character* pusher = lastPusher.get()) {
        // The pusher earns the fallen character's own total plus one for the fall itself: a victim
        // that had 2 is worth 3.
        const std::int32_t points = (character != nullptr ? character->victimsTotal() : 0) + 1;
        lastPusher.Reset();
        pusher->IncreaseVictims(points);
    }
    lastPusher.Reset();
    log().Info("Fall" + object().name());

    // The trails and the indicator belong to the model, the first child. Each is skipped when
    // absent, so a model without them falls all the same.
    if (engine::Transform* model = transform().GetChild(0)) {
        if (auto* events = model->object().GetComponent<CharacterAnimationsEvents>()) {
            if (events->Trail_L)
                events->Trail_L->SetActive(false);
            if (events->Trail_R)
                events->Trail_R->SetActive(false);
        }
        if (engine::Transform* indicator = model->Find("Indicator")) {
            if (auto* renderer = indicator->object().GetComponent<engine::MeshRenderer>())
                renderer->SetEnabled(false);
        }
    }

    SetActivity(Activity::Fall);
    OnFallenDown.Raise();
}

void CharacterPhysics::HandleGrowFinished() {
    if (character != nullptr)
        character->FinishGrow();
}

void CharacterPhysics::ReleaseRetiredStates() {
    retired_.clear();
}

}  // namespace characters
