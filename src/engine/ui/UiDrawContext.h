#pragma once

#include <string>

#include "engine/core/DrawList2D.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class TextureLibrary;
class TextResources;

/// What a graphic needs to draw itself: the list to fill (pixels, y down), the screen height to flip
/// by, the pictures and fonts to measure with, and the opacity of the control groups above it.
struct UiDrawContext {
    DrawList2D* list = nullptr;
    float screenHeight = 0.0f;
    const TextureLibrary* textures = nullptr;
    const TextResources* text = nullptr;
    float alpha = 1.0f;

    /// A vertex at a y-up screen point.
    DrawList2D::Vertex At(Vec2 screenPoint, Vec2 uv, const Color& color) const {
        return {{screenPoint.x, screenHeight - screenPoint.y}, uv, color};
    }
    /// A y-up screen rectangle; `uvTopLeft` / `uvBottomRight` as the picture's rows run (v down).
    void AddRect(const std::string& texture, const ScreenRect& r, Vec2 uvTopLeft, Vec2 uvBottomRight,
                 const Color& color) const {
        list->AddQuad(texture, {r.min.x, screenHeight - r.max.y}, {r.max.x, screenHeight - r.min.y},
                      uvTopLeft, uvBottomRight, color);
    }
};

}  // namespace engine
