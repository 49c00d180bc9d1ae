#include "engine/net/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace engine::net {

namespace {

constexpr int kRgbaChannels = 4;

std::optional<Image> Fail(std::string* outError, std::string reason) {
    if (outError != nullptr)
        *outError = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Image> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                          std::string* outError) {
    if (bytes.empty())
        return Fail(outError, "not an image: no data");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
        return Fail(outError, "image data too large");
    const int length = static_cast<int>(bytes.size());

    // Check the size from the header first: a tiny file may claim a huge picture.
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        return Fail(outError, std::string("not an image: ") + stbi_failure_reason());
    }
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        return Fail(outError, "image too large: " + std::to_string(width) + "x" + std::to_string(height));
    }

    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, kRgbaChannels),
        stbi_image_free);
    if (pixels == nullptr)
        return Fail(outError, std::string("image decode failed: ") + stbi_failure_reason());

    Image image;
    image.width = width;
    image.height = height;
    const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kRgbaChannels;
    image.rgba.assign(pixels.get(), pixels.get() + size);
    return image;
}

}  // namespace engine::net
