#pragma once

#include <cstdint>
#include <string_view>

#include "characters/Character.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace characters {

class FireIndicator;

/// The character the player steers. On top of `Character`: the follow camera, which backs away as the
/// character grows; the leader's crown shown after a second; a haptic pulse whenever one of its pushes
/// lands; the fire-kick charge that fills with victims, drains over time and multiplies the kick force
/// while full; and the revival after a fall.
class UserCharacter : public Character {
public:
    static constexpr std::string_view kTypeName = "UserCharacter";
    /// Game seconds before the leader's crown appears.
    static constexpr float kCrownDelay = 1.0f;
    /// Per frame, not per second: how fast the camera catches up with a grown character.
    static constexpr float kCameraScaleStep = 0.005f;

    /// The camera moved by the follow; the world's main camera when left empty.
    engine::Ref<engine::Object> mainCamera;
    /// The point the camera follows; the character itself when left empty.
    engine::Ref<engine::Object> cameraTarget;
    /// The leader's crown above the character, inactive at start.
    engine::Ref<engine::Object> crown;
    /// May be left empty.
    engine::Ref<FireIndicator> fireIndicator;

    /// The camera follows after every frame.
    bool cameraFollowEnabled = true;
    /// The camera's distance factor; the character's local x scale on creation, never above 1.
    float cameraScale = 1.0f;
    /// No growth tween of the character is running.
    bool growFinished = true;
    /// The pending delayed crown show.
    engine::RoutineHandle crownRoutine;
    /// The fire-kick charge, 0..1.
    float fireKickPower = 0.0f;
    /// The fire kick is charged and waits for the next attack.
    bool fireKickActive = false;

    float kickForce() const override;
    bool fireKickActivated() const override { return fireKickActive; }
    /// Hides at once (stopping a pending show); shows at once with `immediately`, else after `kCrownDelay`
    /// (a show already pending is kept, not doubled).
    void ShowCrown(bool show, bool immediately) override;
    /// True also while a delayed show is pending.
    bool isCrownVisible() const override;
    void IncreaseVictims(std::int32_t points) override;
    /// The physics' win, one last camera placement, then the camera stays.
    void SetWinner() override;
    void StartGrow() override { growFinished = false; }
    void FinishGrow() override { growFinished = true; }
    void HandleKickAtVictim() override;
    void HandleKickStart() override;

    /// Back into the fight after a fall: follow on, Idle, name and eyes shown. The caller has placed the
    /// character already; victims, points, kick force and charge are kept.
    void Revive();
    /// The delayed crown show: waits `kCrownDelay`, shows the crown, clears `crownRoutine`.
    engine::Routine ShowCrownDelayed();
    /// One placement of the camera (run after every frame's updates while the follow is on).
    void CameraStep();

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void RaiseFallenDown() override;
    bool isUserCharacter() const override { return true; }

private:
    engine::Object* camera();
    /// Applies one credit of `points` to the fire-kick charge.
    void ChargeFireKick(std::int32_t points);
};

}  // namespace characters
