#pragma once

#include <string_view>

#include "engine/core/TextureLibrary.h"

namespace engine {

/// The renderer's own pictures, drawn in code: the shadow blob and the particle shapes.
struct BuiltinTextures {
    static constexpr std::string_view kBlob = "render/blob";
    static constexpr std::string_view kDisc = "render/disc";
    static constexpr std::string_view kStar = "render/star";

    /// Puts every built-in picture, and the 1x1 white one, into `library`.
    static void PutInto(TextureLibrary& library);
};

}  // namespace engine
