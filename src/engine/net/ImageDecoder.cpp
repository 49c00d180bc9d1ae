/*
 * Picks a decoder by the leading bytes alone, so a wrong file name or content type has no
 * influence. Both decoders call back into the size check here once they have read the header.
 */
#include "engine/net/ImageDecoder.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/net/JpegDecoder.h"
#include "engine/net/PngDecoder.h"

namespace engine::net {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xff, 0xd8, 0xff};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
    // The length is tested first, so data shorter than the signature is never read past its end.
    return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

ImageDecoder::Format ImageDecoder::Sniff(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, kPngSignature))
        return Format::Png;
    if (StartsWith(bytes, kJpegSignature))
        return Format::Jpeg;
    return Format::Unknown;
}

bool ImageDecoder::FitsLimits(long long width, long long height, const ImageLimits& limits) {
    // The limits are inclusive: with a maximum of 4096, a side of 4096 passes while 4097 and 0
    // fail. The wide parameters hold unsigned 32-bit header sizes without turning them negative.
    return width > 0 && height > 0 && width <= limits.maxWidth && height <= limits.maxHeight;
}

std::optional<Image> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                          std::string* outError) {
    std::string error;
    std::optional<Image> image;
    switch (Sniff(bytes)) {
        case Format::Png:
            image = PngDecoder::Decode(bytes, limits, error);
            break;
        case Format::Jpeg:
            image = JpegDecoder::Decode(bytes, limits, error);
            break;
        case Format::Unknown:
            error = bytes.empty() ? "not an image: no data" : "not an image: only PNG and JPEG are accepted";
            break;
    }
    // On success the caller's error string is left as it was.
    if (!image && outError != nullptr)
        *outError = std::move(error);
    return image;
}

}  // namespace engine::net
