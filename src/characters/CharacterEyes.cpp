/*
 * Finds other characters with a sphere query on the physics system, narrowed to one layer and then
 * to colliders that belong to a character. The public searches share CollectTargets, and two of
 * them draw one of its results at random. The sphere is centred on `origin`, while the viewing
 * angle is measured from this component's own transform, so the two may start from different
 * points. The returned transforms belong to the characters found and are valid only while those
 * exist.
 */
#include "characters/CharacterEyes.h"

#include <array>

#include "characters/Character.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/GameSettings.h"

namespace characters {

void CharacterEyes::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("origin", origin);
}

void CharacterEyes::Awake() {
    eyesTransform_ = &transform();
}

const engine::Transform& CharacterEyes::eyesTransform() const {
    return eyesTransform_ != nullptr ? *eyesTransform_ : transform();
}

engine::Transform* CharacterEyes::FindTargetInsideFieldOfView(float radius) {
    return PickRandomTarget(radius, false);
}

engine::Transform* CharacterEyes::FindTargetAround(float radius) {
    return PickRandomTarget(radius, true);
}

std::vector<engine::Transform*> CharacterEyes::FindAllTargetInsideFieldOfView(float radius) {
    return CollectTargets(radius, true);
}

std::vector<engine::Transform*> CharacterEyes::CollectTargets(float radius, bool ignoreFieldOfView) {
    std::vector<engine::Transform*> found;
    auto* physics = world().FindSystem<engine::PhysicsSystem>();
    const int layer = world().layers().FindLayer("Character");
    // A negative layer cannot be shifted into a mask, so the search ends here with an empty
    // result.
    if (physics == nullptr || layer < 0)
        return found;
    std::array<engine::Collider*, kColliderSlots> buffer{};
    // The mask has one bit per layer: layer 8 gives 256.
    const engine::LayerMask mask = 1u << static_cast<unsigned>(layer);
    const engine::Vec3 centre = origin ? origin->transform().position() : transform().position();
    const int count = physics->OverlapSphere(centre, radius, buffer, mask);
    for (int i = 0; i < count; ++i) {
        // A collider on the layer without a character above it is a scene fault; skip it.
        auto* character = buffer[static_cast<std::size_t>(i)]->object().GetComponentInParent<Character>();
        if (character == nullptr || &character->object() == &object())
            continue;
        if (ignoreFieldOfView || IsInsideFieldOfView(character->transform()))
            found.push_back(&character->transform());
    }
    return found;
}

engine::Transform* CharacterEyes::PickRandomTarget(float radius, bool ignoreFieldOfView) {
    const auto targets = CollectTargets(radius, ignoreFieldOfView);
    if (targets.empty())
        return nullptr;
    // A character is listed once per overlapping collider, so one with several colliders in the
    // sphere is more likely to be drawn.
    const int index = world().random().Range(0, static_cast<int>(targets.size()));
    return targets[static_cast<std::size_t>(index)];
}

bool CharacterEyes::IsInsideFieldOfView(const engine::Transform& target) const {
    const engine::Transform& eyes = eyesTransform();
    // The height difference counts too, so a target far above or below can fall outside the view.
    const engine::Vec3 to = target.position() - eyes.position();
    const engine::Vec3 look = -eyes.forward();
    // The setting is the full opening angle: 90 admits targets up to 45 to either side.
    const float halfView = game::GameSettings::instanceOrDefaults().characterFieldOfView * 0.5f;
    return engine::math::Angle(to, look) <= halfView;
}

}  // namespace characters
