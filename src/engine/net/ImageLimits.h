#pragma once

namespace engine::net {

/// Largest picture a download may decode to, checked from the header before any pixel is decoded.
struct ImageLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
};

}  // namespace engine::net
