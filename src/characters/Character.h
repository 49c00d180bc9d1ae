#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/DressableCharacter.h"

namespace game {
class GameSettings;
}
namespace screens {
class VictimAddedAnimation;
}

namespace characters {

class CharacterAppearance;
class CharacterName;
class CharacterPhysics;

/// The face of a fighter toward the rest of the game, on its root object next to its `CharacterPhysics`:
/// the score (victims and points), the kick force that grows with it, the links to its looks, and the
/// fall relayed as `OnFallenDown`. The player's `UserCharacter` and every `BotCharacter` derive from it.
class Character : public game::DressableCharacter {
public:
    static constexpr std::string_view kTypeName = "Character";

    /// The character has fallen into a hole; handlers see `alive` false already.
    engine::Event<Character&> OnFallenDown;

    engine::Ref<engine::MeshRenderer> head;
    engine::Ref<engine::MeshRenderer> bag;
    engine::Ref<CharacterName> characterName;
    /// May be left empty.
    engine::Ref<screens::VictimAddedAnimation> victimAddedAnimation;
    engine::Ref<engine::Object> characterEyes;

    /// The kick force given at creation.
    float baseKickForce = 0.0f;
    /// The kick force grown by the victims.
    float currentKickForce = 0.0f;

    // Fetched at creation.
    CharacterAppearance* appearance = nullptr;
    const game::GameSettings* gameSettings = nullptr;
    CharacterPhysics* characterPhysics = nullptr;

    virtual float kickForce() const { return currentKickForce; }
    virtual bool fireKickActivated() const = 0;
    virtual void ShowCrown(bool show, bool immediately) = 0;
    virtual bool isCrownVisible() const = 0;
    /// Credits one victim worth `points`: more points, a stronger kick, and slower, heavier, bigger.
    virtual void IncreaseVictims(std::int32_t points);
    virtual void SetWinner();
    virtual void StartGrow() {}
    virtual void FinishGrow() {}
    /// A push of this character reached a victim.
    virtual void HandleKickAtVictim() {}
    /// A kick or bottom kick of this character starts.
    virtual void HandleKickStart() {}
    /// The type test: true only for the player's `UserCharacter` (initial kick force and speed, growth's
    /// speed factor). The name test ("User" in the object's name) is `CharacterPhysics::IsUserName`.
    virtual bool isUserCharacter() const { return false; }

    void SetName(const std::string& name) override;
    /// The material of the bag and of the head.
    void SetColor(const engine::Material& material) override;
    void SetEnvironment(const std::string& environment) override;
    void ShowName(bool show);
    void ShowEyes(bool show);
    /// Lets the character run (switches it to Move).
    void LetMove();
    void ContinueAfterWin();
    /// Destroys the detached name label, then the character's object.
    void RemoveFromLevel();

    /// False once the character has fallen.
    bool alive() const;
    bool knockedDown() const;
    engine::Vec3 velocity() const;
    std::int32_t victimsTotal() const { return victimsTotal_; }
    std::int32_t pointsTotal() const { return pointsTotal_; }

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    /// The creation step; a subclass that extends it runs this first.
    void Awake() override;
    /// Raises `OnFallenDown` with this character; runs after the physics' fall handling.
    virtual void RaiseFallenDown();

private:
    std::int32_t victimsTotal_ = 0;
    std::int32_t pointsTotal_ = 0;
};

}  // namespace characters
