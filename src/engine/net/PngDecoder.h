#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Image.h"
#include "engine/net/ImageLimits.h"

namespace engine::net {

/// PNG through libpng's reader: any bit depth and colour type into 8-bit RGBA.
class PngDecoder {
public:
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& outError);
};

}  // namespace engine::net
