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
/// has fallen. The text shows through the `WorldText` on the same object.
class CharacterName : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CharacterName";
    /// The child of the character's root that the label follows.
    static constexpr std::string_view kAnchorName = "origin";
    /// Label height over the ground for a character of scale 1.
    static constexpr float kBaseHeight = 1.4f;

    engine::Ref<engine::Object> anchor;
    engine::Ref<Character> character;

    /// The label's text (rich text: a bot's name starts with a `<sprite="flags" index=N>` tag).
    void Set(const std::string& text);
    /// What the label shows now; empty without a text component.
    std::string text() const;

    void Fields(engine::FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace characters
