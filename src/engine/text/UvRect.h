#pragma once

namespace engine {

/// Texture coordinates of a picture in its atlas, 0..1, v down (row 0 of the bitmap is v = 0).
struct UvRect {
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;

    bool operator==(const UvRect&) const = default;
};

}  // namespace engine
