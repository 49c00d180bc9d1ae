#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiText.h"

namespace screens {

/// One text written into several labels at once: the visible text and its shadow copies.
class ShadowedText : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ShadowedText";

    std::vector<engine::Ref<engine::UiText>> textElements;

    /// Writes `text` into every label, in order; destroyed labels are skipped.
    void SetText(const std::string& text);
    /// The text of the first live label; empty without one.
    std::string text() const;

    void Fields(engine::FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }
};

}  // namespace screens
