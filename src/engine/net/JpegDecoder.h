#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Image.h"
#include "engine/net/ImageLimits.h"

namespace engine::net {

/// JPEG through libjpeg-turbo into 8-bit RGBA. Data that libjpeg would patch up with a warning (a
/// premature end, corrupt entropy data) is refused rather than shown half grey.
class JpegDecoder {
public:
    /// A progressive file may hold any number of scans, each a pass over the whole picture; real ones
    /// have about ten.
    static constexpr int kMaxScans = 100;

    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& outError);
};

}  // namespace engine::net
