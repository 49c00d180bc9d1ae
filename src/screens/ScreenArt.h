#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class TextureLibrary;
}

namespace screens {

/// The screens' simple pictures, drawn in code: rounded panels and buttons, discs, stars and a ring.
/// Every screen prefab carries one on its root; the first to wake puts the pictures into the world's
/// `TextureLibrary` (nothing happens without one).
class ScreenArt : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ScreenArt";
    /// A pill (fully rounded ends) for buttons and bars, 4:1.
    static constexpr std::string_view kPill = "ui/pill";
    /// A rounded square for panels and square buttons.
    static constexpr std::string_view kPanel = "ui/panel";
    static constexpr std::string_view kDisc = "ui/disc";
    static constexpr std::string_view kStar = "ui/star";
    /// A thick ring for the revive timer's radial fill.
    static constexpr std::string_view kRing = "ui/ring";
    /// White at the top fading to transparent at the bottom: a glossy highlight.
    static constexpr std::string_view kGloss = "ui/gloss";

    /// Puts every picture that the library does not hold yet.
    static void PutInto(engine::TextureLibrary& library);

    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
};

}  // namespace screens
