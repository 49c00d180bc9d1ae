/*
 * Keeps a fighter's score and kick force, and forwards requests from the rest of the game to its
 * physics, appearance, name label and eyes. Awake has to run first: it looks up the neighbouring
 * components, subscribes to the physics' fall event and sets the starting kick force. A link that
 * is missing is skipped, so a partly equipped character still handles the other requests.
 */
#include "characters/Character.h"

#include "characters/CharacterAppearance.h"
#include "characters/CharacterName.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "game/GameSettings.h"
#include "screens/VictimAddedAnimation.h"

namespace characters {

void Character::Awake() {
    appearance = GetComponent<CharacterAppearance>();
    characterPhysics = GetComponent<CharacterPhysics>();
    // Bound through the virtual call, so a subclass's extension of the relay runs.
    if (characterPhysics != nullptr)
        characterPhysics->OnFallenDown.Add(this, [this] { RaiseFallenDown(); });
    gameSettings = &game::GameSettings::instanceOrDefaults();
    ShowName(false);
    baseKickForce = isUserCharacter() ? gameSettings->userCharacterInitialKickPower
                                      : gameSettings->botCharacterInitialKickPower;
    currentKickForce = baseKickForce;
}

void Character::RaiseFallenDown() {
    OnFallenDown.Raise(*this);
}

// One call counts one victim, whatever the points. With a base force of 10, a bonus of 0.1 and 2
// points, a call adds 10 * 0.2 = 2; a second such call adds 2 again, which makes 14.
void Character::IncreaseVictims(std::int32_t points) {
    // Before Awake the settings pointer is still null, hence the fallback; the base force is then
    // 0 as well, so the points add no force.
    const game::GameSettings& tuning =
        gameSettings != nullptr ? *gameSettings : game::GameSettings::instanceOrDefaults();
    ++victimsTotal_;
    pointsTotal_ += points;
    // Linear in the base force: the bonus does not compound.
    currentKickForce += baseKickForce * (tuning.characterKickBonus * static_cast<float>(points));
    if (characterPhysics != nullptr)
        characterPhysics->AddPower(points);
    if (victimAddedAnimation)
        victimAddedAnimation->Show(points);
}

void Character::SetWinner() {
    if (characterPhysics != nullptr)
        characterPhysics->SetWinner();
}

void Character::SetName(const std::string& name) {
    if (characterName)
        characterName->Set(name);
}

void Character::SetColor(const engine::Material& material) {
    for (engine::MeshRenderer* renderer : {bag.get(), head.get()}) {
        if (renderer == nullptr)
            continue;
        // Edits a copy and hands it back whole, so the slots after the first keep their materials.
        // An empty list gets one slot first, since slot 0 is written unconditionally.
        std::vector<engine::Material> slots = renderer->materials;
        if (slots.empty())
            slots.emplace_back();
        slots[0] = material;
        renderer->SetMaterials(std::move(slots));
    }
}

void Character::SetEnvironment(const std::string& environment) {
    if (appearance != nullptr)
        appearance->SetEnvironment(environment);
}

void Character::ShowName(bool show) {
    if (characterName)
        characterName->object().SetActive(show);
}

void Character::ShowEyes(bool show) {
    if (characterEyes)
        characterEyes->SetActive(show);
}

void Character::LetMove() {
    if (characterPhysics != nullptr)
        characterPhysics->SetActivity(Activity::Move);
}

void Character::ContinueAfterWin() {
    if (characterPhysics != nullptr)
        characterPhysics->ContinueAfterWin();
}

void Character::RemoveFromLevel() {
    // The label hangs no longer below the character, so it goes on its own.
    if (characterName)
        characterName->object().Destroy();
    object().Destroy();
}

// A character without physics counts as alive, while `knockedDown` gives false and `velocity` zero
// for it.
bool Character::alive() const {
    return characterPhysics == nullptr || characterPhysics->attackAllowed();
}

bool Character::knockedDown() const {
    return characterPhysics != nullptr && characterPhysics->knockedDown;
}

engine::Vec3 Character::velocity() const {
    return characterPhysics != nullptr ? characterPhysics->velocity() : engine::Vec3(0.0f);
}

// Lists the links that are assigned from outside. The component pointers and settings are left out
// because Awake fetches them, and the kick force and score because they are computed during play.
void Character::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("head", head);
    visitor.Field("bag", bag);
    visitor.Field("characterName", characterName);
    visitor.Field("victimAddedAnimation", victimAddedAnimation);
    visitor.Field("characterEyes", characterEyes);
    visitor.Method("LetMove", [this] { LetMove(); });
    visitor.Method("SetWinner", [this] { SetWinner(); });
    visitor.Method("ContinueAfterWin", [this] { ContinueAfterWin(); });
    visitor.Method("RemoveFromLevel", [this] { RemoveFromLevel(); });
}

}  // namespace characters
