/*
 * Measures, splits and cuts a path by walking its corners segment by segment, leaving the path it
 * is called on as it was.
 */
#include "engine/nav/NavPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

float NavPath::Length() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::distance(corners[i - 1], corners[i]);
    }
    return length;
}

NavPath NavPath::Subdivided(float maxSpacing) const {
    if (!(maxSpacing > 0.0f) || corners.size() < 2) {
        return *this;
    }
    NavPath split{status, {corners.front()}};
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const float segment = glm::distance(corners[i - 1], corners[i]);
        // Rounding up keeps every piece within the spacing: 5 units at a spacing of 2 give 3
        // pieces of about 1.67. A zero-length segment still counts as one piece.
        const int pieces = std::max(1, static_cast<int>(std::ceil(segment / maxSpacing)));
        for (int piece = 1; piece < pieces; ++piece) {
            const float t = static_cast<float>(piece) / static_cast<float>(pieces);
            split.corners.push_back(glm::mix(corners[i - 1], corners[i], t));
        }
        split.corners.push_back(corners[i]);
    }
    return split;
}

NavPath NavPath::Truncated(float length) const {
    if (corners.empty()) {
        return *this;
    }
    NavPath cut{status, {corners.front()}};
    float left = std::max(length, 0.0f);
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const float segment = glm::distance(corners[i - 1], corners[i]);
        if (segment >= left) {
            // With segments of 3 and 4 and a length of 5, 2 units are left for the second, so the
            // cut lands halfway along it.
            if (left > 0.0f) {
                cut.corners.push_back(glm::mix(corners[i - 1], corners[i], left / segment));
            }
            return cut;
        }
        cut.corners.push_back(corners[i]);
        left -= segment;
    }
    return cut;
}

}  // namespace engine
