#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The one seedable generator of a world. Integer ranges exclude the upper bound; float ranges
/// include both ends. The mapping from raw bits is our own, so a seed plays the same on every
/// standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive] (either order).
    float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    float Value();
    std::uint64_t NextBits();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
