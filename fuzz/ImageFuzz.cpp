// Downloaded pictures: any bytes through the decoder, within the SDK's size limit.
#include <span>

#include "FuzzTarget.h"
#include "engine/net/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::net::ImageLimits limits{2048, 2048};
    std::string error;
    const auto image = engine::net::ImageDecoder::Decode(std::span(data, size), limits, &error);
    if (image) {
        // A picture is whole: exactly its pixels, never more, never fewer.
        const auto expected =
            static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
        if (image->width <= 0 || image->height <= 0 || image->rgba.size() != expected)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
