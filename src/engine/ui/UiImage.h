#pragma once

#include <string>
#include <string_view>

#include "engine/ui/UiGraphic.h"

namespace engine {

class TextureLibrary;

/// A rectangle of colour, or of a picture from the `TextureLibrary` tinted by the colour, optionally
/// filled only in part (a countdown ring, a progress bar).
class UiImage : public UiGraphic {
public:
    static constexpr std::string_view kTypeName = "UiImage";

    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    /// A name in the `TextureLibrary`; empty draws plain colour.
    std::string texture;
    /// The part of the picture shown: (u0, v0, u1, v1), top left to bottom right, v down.
    Vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// The filled fraction, 0..1 (values outside are clamped).
    float fillAmount = 1.0f;
    /// Radial fills sweep clockwise from the origin.
    bool fillClockwise = true;
    /// Shrinks the drawn picture to its own aspect ratio, centred in the rectangle.
    bool preserveAspect = false;

    void Fields(FieldVisitor& visitor) override;
    std::string_view typeName() const override { return kTypeName; }

    /// The rectangle the picture covers inside `rect` (smaller than `rect` only with `preserveAspect`).
    ScreenRect DrawnRect(const ScreenRect& rect, const TextureLibrary* textures) const;
    void Draw(const UiFrame& frame, const UiDrawContext& context) const override;

private:
    void DrawRadial(const ScreenRect& r, const std::string& name, const Color& c, float amount,
                    const UiDrawContext& context) const;
};

}  // namespace engine
