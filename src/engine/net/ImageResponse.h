#pragma once

#include <optional>
#include <string>

#include "engine/core/Image.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

/// The outcome of an image download: the HTTP answer (body dropped once decoded) and the picture.
struct ImageResponse {
    HttpResponse http;
    /// Set only when the body decoded within the limits.
    std::optional<Image> image;
    /// Why there is no picture: the HTTP error text, or the decoder's; empty on success.
    std::string error;

    bool Succeeded() const { return image.has_value(); }
};

}  // namespace engine::net
