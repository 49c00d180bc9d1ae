#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace characters {

/// A character's search for other characters: every character with a collider on the layer "Character"
/// inside a sphere around `origin`, optionally only those inside the field of view (the opening angle
/// `characterFieldOfView` around the looking direction, the reverse of the forward axis). Sits on the
/// character's root object; the character itself is never reported. Targets are the root transforms of
/// the found characters, once per overlapping collider.
class CharacterEyes : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterEyes";
    /// The physics query fills at most this many colliders; more are cut.
    static constexpr int kColliderSlots = 100;

    /// Its world position is the centre of the search sphere; the own object when left empty.
    engine::Ref<engine::Object> origin;

    /// One character inside the field of view within `radius`, drawn at random, or nullptr.
    engine::Transform* FindTargetInsideFieldOfView(float radius);
    /// One character within `radius` in any direction, drawn at random, or nullptr.
    engine::Transform* FindTargetAround(float radius);
    /// Every character within `radius` in any direction (no field-of-view test), possibly empty.
    std::vector<engine::Transform*> FindAllTargetInsideFieldOfView(float radius);

    /// Whether `target` lies within half the field of view of the looking direction (the limit counts).
    bool IsInsideFieldOfView(const engine::Transform& target) const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;

private:
    std::vector<engine::Transform*> CollectTargets(float radius, bool ignoreFieldOfView);
    engine::Transform* PickRandomTarget(float radius, bool ignoreFieldOfView);
    const engine::Transform& eyesTransform() const;

    engine::Transform* eyesTransform_ = nullptr;
};

}  // namespace characters
