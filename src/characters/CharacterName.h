#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace characters {

class Character;

/// A character's floating name label, on a text object placed under the character in the scene. When it
/// wakes it leaves the character's hierarchy (so the character's turns and growth do not turn or stretch
/// it) and from then on follows the character's "origin" child after every frame's updates: at a fixed
/// height of 1.4 × the character's scale while the character is in play, sinking with the anchor once it
/// has fallen. The text shows through the `WorldText` on the same object. While the character wears its
/// crown, the label puts the crown just above itself, upright, so that at every size of the character the
/// crown never hides the name, seen from the main camera.
class CharacterName : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterName";
    /// The child of the character's root that the label follows.
    static constexpr std::string_view kAnchorName = "origin";
    /// The child of the character's root that is its crown.
    static constexpr std::string_view kCrownName = "Crown";
    /// Label height over the ground for a character of scale 1.
    static constexpr float kBaseHeight = 1.4f;
    /// Seen from the camera, the space between the label's outline and the crown, world units.
    static constexpr float kCrownGap = 0.04f;

    engine::Ref<engine::Object> anchor;
    engine::Ref<Character> character;
    /// The character's crown, found by name when the label wakes; may be none.
    engine::Ref<engine::Object> crown;

    /// The label's text (rich text: a bot's name starts with a `<sprite="flags" index=N>` tag).
    void Set(const std::string& text);
    /// What the label shows now; empty without a text component.
    std::string text() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// Puts a shown crown above the label at `labelCentre`.
    void PlaceCrown(const engine::Vec3& labelCentre);
};

}  // namespace characters
