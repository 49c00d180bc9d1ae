#include "characters/CharacterName.h"

#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"

namespace characters {

void CharacterName::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("anchor", anchor);
    visitor.Field("character", character);
}

void CharacterName::Awake() {
    character = engine::Ref<Character>(object().GetComponentInParent<Character>());
    if (character) {
        for (engine::Transform* child : character->transform().children()) {
            if (child->object().name() == kAnchorName) {
                anchor = engine::Ref<engine::Object>(&child->object());
                break;
            }
        }
    }
    transform().SetParent(nullptr, true);
}

void CharacterName::LateUpdate() {
    if (!anchor || !character)
        return;
    const engine::Vec3 a = anchor->transform().position();
    const float scale = character->transform().localScale().x;
    const float height = kBaseHeight + (scale - 1.0f) * kBaseHeight;
    const CharacterPhysics* physics = character->characterPhysics;
    const bool inPlay = physics == nullptr || physics->attackAllowed();
    // In play the label keeps its height over the floor through jumps and knock-downs; a fallen
    // character's label sinks with it.
    transform().SetPosition({a.x, inPlay ? height : a.y + height, a.z});
}

void CharacterName::Set(const std::string& value) {
    if (auto* label = GetComponent<engine::WorldText>())
        label->text = value;
}

std::string CharacterName::text() const {
    const auto* label = GetComponent<engine::WorldText>();
    return label != nullptr ? label->text : std::string();
}

}  // namespace characters
