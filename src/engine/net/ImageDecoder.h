#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Image.h"
#include "engine/net/ImageLimits.h"

namespace engine::net {

/// Decodes PNG, JPEG, GIF, BMP, TGA and the other formats stb_image reads into RGBA.
class ImageDecoder {
public:
    /// The picture, or none with the reason in `outError` (not an image, too large, truncated).
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string* outError = nullptr);
};

}  // namespace engine::net
