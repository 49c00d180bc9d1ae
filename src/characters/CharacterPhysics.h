#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "characters/Activity.h"
#include "characters/ArenaBound.h"
#include "characters/Character.h"
#include "characters/CharacterAnimationsEvents.h"
#include "characters/CharacterState.h"
#include "characters/KickTarget.h"
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace game {
class GameSettings;
}

namespace characters {

class CharacterInput;
class CharacterKick;

/// The state machine of every character, the player's and each bot's: forwards every frame, physics step,
/// contact and trigger to the current `CharacterState`, and keeps what outlives a state (the last pusher,
/// the pending push, the kick target, the pending win, the speed limit) and the growth of a character
/// credited with victims. Sits on the character's root object with its rigid body, `Character`,
/// `CharacterInput` and `CharacterKick`; the first child is the model.
class CharacterPhysics : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterPhysics";
    /// The object name that tells the player's character apart in contacts and kicks.
    static constexpr std::string_view kUserNameMark = "User";
    static inline const int speedFactorHash = engine::Animator::StringToHash("SpeedFactor");

    /// The character has fallen into a hole (raised after the switch to Fall).
    engine::Event<> OnFallenDown;
    /// A switch of activity (from, to), raised before the new state is made: the body still shows how the
    /// old state left it. For observers; nothing in play listens.
    engine::Event<Activity, Activity> OnActivityChanged;

    engine::Ref<engine::Animator> animator;
    engine::Ref<CharacterAnimationsEvents> animationsEvents;
    // Bones of the model, for the stand-up.
    engine::Ref<engine::Object> lb;
    engine::Ref<engine::Object> rb;
    engine::Ref<engine::Object> lf;
    engine::Ref<engine::Object> rf;
    engine::Ref<engine::Object> origin;
    /// The speed limit of the move state.
    float maxSpeed = 0.0f;
    /// How many times harder a character on its feet is to tip over than its limp, knocked-down body: the
    /// factor on the body's moments about its level axes while it is pushed on its feet. 1 keeps the
    /// body's own.
    float standingTiltInertiaFactor = 1.0f;

    // Fetched from the same object at creation; expected present (states check them before use).
    Character* character = nullptr;
    CharacterInput* input = nullptr;
    CharacterKick* kick = nullptr;
    engine::Rigidbody* body = nullptr;

    /// Who last pushed or kicked this character; credited when it falls.
    engine::Ref<Character> lastPusher;
    /// A push force that the pushed state applies once.
    engine::Vec3 pendingPush{0.0f};
    /// The target of the current or last kick search.
    std::shared_ptr<KickTarget> kickTarget;
    /// A win was announced and not yet turned into celebration or cancelled.
    bool winPending = false;
    std::int32_t lastFenceHitFrame = 0;
    std::int32_t lastLegHitFrame = 0;
    const game::GameSettings* gameSettings = nullptr;
    /// The character lies on the ground: set by the pushed state, cleared by the stand-up state and by
    /// every switch to Move.
    bool knockedDown = false;
    /// Where the character may be in its level, taken when it starts; none in a level without a hole.
    std::optional<ArenaBound> arenaBound;
    /// Game time of the last physics step that found the body resting on something other than a character
    /// (a contact whose normal points up); negative before the first.
    float groundContactTime = -1.0f;
    /// The same with other characters counted as ground: whatever the body last stood on.
    float footingContactTime = -1.0f;

    /// Builds a fresh state for `activity` and makes it current (also when it already is).
    void SetActivity(Activity activity);
    /// Gives the body the inertia of a character on its feet (`standingTiltInertiaFactor`) or of a limp
    /// one (the body's own).
    void SetBodyStanding(bool standing);
    /// The same as `SetActivity`, for kick targets.
    void SetAc(Activity activity) { SetActivity(activity); }
    /// Forwards to the current state.
    void Push(Character* pusher, const engine::Vec3& force);
    /// Slower, heavier and bigger by `victims`.
    void AddPower(std::int32_t victims);
    void SetWinner();
    /// Takes the win back: a pending one is cancelled and the state that was to end in Celebrate ends in
    /// Move; a character already celebrating carries on at the end of its win animation.
    void ContinueAfterWin();

    /// False only while falling.
    bool attackAllowed() const;
    engine::Vec3 originPosition() const;
    engine::Vec3 velocity() const;

    /// Whether the character is out of its level's bound, falling or not.
    bool outsideArena() const;

    /// The current state; never null once the component woke.
    CharacterState* state() const { return state_.get(); }
    /// The activity of the current state.
    Activity activity() const { return activity_; }
    /// `gameSettings`, or the code's defaults while the asset is missing.
    const game::GameSettings& settings() const;
    /// Whether this object's name marks the player's character.
    bool IsUserByName() const;
    /// Whether an object's name marks the player's character.
    static bool IsUserName(const engine::Object& object);

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    /// The state class of `activity`.
    std::unique_ptr<CharacterState> CreateState(Activity activity);
    void HandleFall();
    void NoteGroundContact(const engine::Collision& collision);
    void HandleGrowFinished();
    /// Frees the states dropped since the last call (none of their code can be running now).
    void ReleaseRetiredStates();
    std::unique_ptr<CharacterState> state_;
    /// The body's own inertia when its prefab overrides the colliders' (taken at the first bracing).
    std::optional<engine::Vec3> limpInertia_;
    bool limpInertiaTaken_ = false;
    std::vector<std::unique_ptr<CharacterState>> retired_;
    Activity activity_ = Activity::Idle;
};

}  // namespace characters
