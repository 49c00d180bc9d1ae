#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Image.h"
#include "engine/net/ImageLimits.h"

namespace engine::net {

/// Decodes downloaded pictures into RGBA with libraries made for untrusted data: PNG through libpng and
/// JPEG through libjpeg-turbo, told apart by their signatures; every other format is refused. The size
/// is read from the header and checked before a pixel is decoded, and truncated or damaged data is
/// refused as a whole: never a partial picture.
class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };

    /// The format that the first bytes announce.
    static Format Sniff(std::span<const std::uint8_t> bytes);
    /// The picture, or none with the reason in `outError` (not an image, too large, truncated).
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string* outError = nullptr);
    /// Whether a header's size fits the limits (positive, within both sides).
    static bool FitsLimits(long long width, long long height, const ImageLimits& limits);
};

}  // namespace engine::net
