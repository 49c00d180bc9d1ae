#include "characters/CharacterName.h"

#include <algorithm>
#include <cmath>

#include "characters/Character.h"
#include "characters/CharacterPhysics.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"

namespace characters {

void CharacterName::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("anchor", anchor);
    visitor.Field("character", character);
    visitor.Field("crown", crown);
}

void CharacterName::Awake() {
    character = engine::Ref<Character>(object().GetComponentInParent<Character>());
    if (character) {
        for (engine::Transform* child : character->transform().children()) {
            if (child->object().name() == kAnchorName && !anchor)
                anchor = engine::Ref<engine::Object>(&child->object());
            else if (child->object().name() == kCrownName && !crown)
                crown = engine::Ref<engine::Object>(&child->object());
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
    const engine::Vec3 centre{a.x, inPlay ? height : a.y + height, a.z};
    transform().SetPosition(centre);
    PlaceCrown(centre);
}

void CharacterName::PlaceCrown(const engine::Vec3& labelCentre) {
    engine::Object* shown = crown.get();
    const auto* label = GetComponent<engine::WorldText>();
    if (shown == nullptr || !shown->activeSelf() || label == nullptr)
        return;
    // The label faces the camera: it reaches half a line and its outline along the camera's up axis. The
    // crown stands upright: along that axis it reaches its half height and, foreshortened, its radius.
    // It goes up until the two no longer meet along that axis.
    const engine::Camera* camera = engine::Camera::Main(world());
    const engine::Vec3 up =
        camera != nullptr ? camera->transform().up() : engine::Vec3{0.0f, 0.7071f, 0.7071f};
    const float upright = std::max(std::abs(up.y), 0.2f);
    const float leaning = std::sqrt(std::max(0.0f, 1.0f - up.y * up.y));
    const float labelReach = label->size * (0.5f + label->outlineWidth);
    float crownReach = 0.0f;
    if (const auto* mesh = shown->GetComponent<engine::MeshRenderer>()) {
        const engine::Vec3 extent = mesh->size * shown->transform().lossyScale() * 0.5f;
        crownReach = extent.y * upright + std::max(extent.x, extent.z) * leaning;
    }
    const float lift = (labelReach + crownReach + kCrownGap) / upright;
    shown->transform().SetPositionAndRotation(labelCentre + engine::Vec3{0.0f, lift, 0.0f},
                                              engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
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
