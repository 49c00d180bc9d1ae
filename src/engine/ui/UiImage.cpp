/*
 * Draws a picture, or a plain white area when no texture is named, whole or partly filled. Draw
 * fits the rectangle to the picture's proportions if asked, then cuts rectangle and texture
 * coordinates together for straight fills or passes on to a triangle fan for radial ones.
 * Positions run y up while v runs down, so vertical cuts and fan vertices pair the top of the
 * rectangle with the first v.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/TextureLibrary.h"

namespace engine {

namespace {

// Both name lists follow the order in which Draw's cases are named.
constexpr std::array<std::string_view, 2> kTypes{"Simple", "Filled"};
constexpr std::array<std::string_view, 3> kFillMethods{"Horizontal", "Vertical", "Radial360"};

/// The point where the ray from the centre at `radians` leaves the square [-1, 1]².
Vec2 OnSquare(float radians) {
    const Vec2 d{std::cos(radians), std::sin(radians)};
    // The larger of |cos| and |sin| is at least about 0.707, so the division is never by zero. At
    // 45° both are 0.707 and the result is the corner (1, 1).
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return d / reach;
}

}  // namespace

void UiImage::Fields(FieldVisitor& visitor) {
    UiGraphic::Fields(visitor);
    visitor.Field("texture", texture);
    visitor.Field("uvRect", uvRect);
    // "type" names the component itself in scene files.
    visitor.Field("imageType", type, kTypes);
    visitor.Field("fillMethod", fillMethod, kFillMethods);
    visitor.Field("fillOrigin", fillOrigin);
    visitor.Field("fillAmount", fillAmount);
    visitor.Field("fillClockwise", fillClockwise);
    visitor.Field("preserveAspect", preserveAspect);
}

ScreenRect UiImage::DrawnRect(const ScreenRect& rect, const TextureLibrary* textures) const {
    if (!preserveAspect || textures == nullptr || texture.empty())
        return rect;
    const TextureLibrary::Entry* entry = textures->Find(texture);
    if (entry == nullptr || entry->image == nullptr || entry->image->empty())
        return rect;
    // Only the part of the picture inside uvRect counts; the absolute value allows for mirrored
    // coordinates.
    const float w = std::abs(uvRect.z - uvRect.x) * static_cast<float>(entry->image->width);
    const float h = std::abs(uvRect.w - uvRect.y) * static_cast<float>(entry->image->height);
    if (!(w > 0.0f && h > 0.0f) || !(rect.width() > 0.0f && rect.height() > 0.0f))
        return rect;
    const float aspect = w / h;
    Vec2 size = rect.size();
    // Shrinks the side that is too long: a square picture in a 200 × 100 rectangle is drawn 100 ×
    // 100 about the same centre.
    if (size.x / size.y > aspect)
        size.x = size.y * aspect;
    else
        size.y = size.x / aspect;
    const Vec2 c = rect.center();
    return {c - size * 0.5f, c + size * 0.5f};
}

void UiImage::Draw(const UiFrame& frame, const UiDrawContext& context) const {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f)
        return;
    // The conditional yields a temporary string in both cases, and binding it to a reference keeps
    // it alive until the function returns.
    const std::string& name = texture.empty() ? std::string(TextureLibrary::kWhite) : texture;
    ScreenRect r = DrawnRect(frame.screenRect(), context.textures);
    if (!(r.width() > 0.0f && r.height() > 0.0f))
        return;
    Vec2 uv0{uvRect.x, uvRect.y};  // top left
    Vec2 uv1{uvRect.z, uvRect.w};  // bottom right
    if (type == Type::Simple) {
        context.AddRect(name, r, uv0, uv1, c);
        return;
    }
    const float amount = math::Clamp01(fillAmount);
    if (amount <= 0.0f)
        return;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                // Position and texture are cut by the same share, so the picture is cropped, not
                // squeezed. For x from 0 to 200, u from 0 to 1 and amount 0.25, the left edge
                // moves to 150 and u starts at 0.75.
                r.min.x = r.max.x - r.width() * amount;
                uv0.x = uv1.x - (uv1.x - uv0.x) * amount;
            } else {
                r.max.x = r.min.x + r.width() * amount;
                uv1.x = uv0.x + (uv1.x - uv0.x) * amount;
            }
            context.AddRect(name, r, uv0, uv1, c);
            break;
        case FillMethod::Vertical:
            if (fillOrigin == 1) {
                // Keeps the top part, so the bottom edge rises and the bottom v, uv1.y, moves up
                // with it.
                r.min.y = r.max.y - r.height() * amount;
                uv1.y = uv0.y + (uv1.y - uv0.y) * amount;
            } else {
                r.max.y = r.min.y + r.height() * amount;
                uv0.y = uv1.y - (uv1.y - uv0.y) * amount;
            }
            context.AddRect(name, r, uv0, uv1, c);
            break;
        case FillMethod::Radial360:
            DrawRadial(r, name, c, amount, context);
            break;
    }
}

void UiImage::DrawRadial(const ScreenRect& r, const std::string& name, const Color& c, float amount,
                         const UiDrawContext& context) const {
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr std::array<float, 4> kOrigins{-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};  // bottom, right, top, left
    // Origins outside 0..3 are clamped to keep the index within the table, so 7 acts as 3, left.
    const float start = kOrigins[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    // Angles grow counterclockwise with y up, so a clockwise fill sweeps negatively: amount 0.25
    // gives -π/2.
    const float sweep = amount * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);

    // Break the sweep at the square's corners so that each piece is one straight edge.
    std::vector<float> angles{start};
    const float step = fillClockwise ? -0.5f * kPi : 0.5f * kPi;
    // Finds the first corner (45° plus multiples of 90°) in the sweep's direction. From the top,
    // 90°, that is 45° clockwise and 135° counterclockwise.
    float corner =
        (std::floor((start - 0.25f * kPi) / (0.5f * kPi)) + (fillClockwise ? 0.0f : 1.0f)) * 0.5f * kPi +
        0.25f * kPi;
    if (std::abs(corner - start) < 1e-6f)
        corner += step;
    // A quarter fill clockwise from the top collects 90°, 45° and 0°, hence two triangles; a full
    // one passes four corners and makes five.
    while ((fillClockwise && corner > start + sweep) || (!fillClockwise && corner < start + sweep)) {
        angles.push_back(corner);
        corner += step;
    }
    angles.push_back(start + sweep);

    const Vec2 centre = r.center();
    const Vec2 half = r.size() * 0.5f;
    const auto vertex = [&](Vec2 q) {
        // Maps -1..1 to the texture: q.y = -1, the bottom, takes uvRect.w and q.y = 1 takes
        // uvRect.y.
        const Vec2 uv{math::Lerp(uvRect.x, uvRect.z, (q.x + 1.0f) * 0.5f),
                      math::Lerp(uvRect.w, uvRect.y, (q.y + 1.0f) * 0.5f)};
        return context.At(centre + q * half, uv, c);
    };
    const DrawList2D::Vertex middle = vertex({0.0f, 0.0f});
    // Neighbouring angles share an edge point, so the triangles join without gaps; start and end
    // guarantee at least one pair.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const DrawList2D::Vertex a = vertex(OnSquare(angles[i]));
        const DrawList2D::Vertex b = vertex(OnSquare(angles[i + 1]));
        // A triangle as a quad with two corners at one point.
        context.list->AddQuad(name, middle, a, b, b);
    }
}

}  // namespace engine
