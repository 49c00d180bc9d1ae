#include "engine/net/PngDecoder.h"

#include <png.h>

#include "engine/net/ImageDecoder.h"

namespace engine::net {

namespace {

/// Frees libpng's state on every way out.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

std::optional<Image> PngDecoder::Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                        std::string& outError) {
    PngImage png;
    // Reads the chunks before the pixels only: the size is known before anything large is allocated.
    if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) {
        outError = std::string("not a readable PNG: ") + png.image.message;
        return std::nullopt;
    }
    const auto width = static_cast<long long>(png.image.width);
    const auto height = static_cast<long long>(png.image.height);
    if (!ImageDecoder::FitsLimits(width, height, limits)) {
        outError = "image too large: " + std::to_string(width) + "x" + std::to_string(height);
        return std::nullopt;
    }
    png.image.format = PNG_FORMAT_RGBA;
    Image decoded;
    decoded.width = static_cast<int>(width);
    decoded.height = static_cast<int>(height);
    decoded.rgba.resize(PNG_IMAGE_SIZE(png.image));
    // Truncated or damaged pixel data fails here as a whole; the half-filled buffer is dropped.
    if (png_image_finish_read(&png.image, nullptr, decoded.rgba.data(), 0, nullptr) == 0) {
        outError = std::string("PNG decode failed: ") + png.image.message;
        return std::nullopt;
    }
    return decoded;
}

}  // namespace engine::net
