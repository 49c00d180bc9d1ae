/*
 * Takes every integer and float from one 64-bit engine, so the seed and the order of calls
 * together fix the whole sequence.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    engine_.seed(seed);
}

std::uint64_t Random::NextBits() {
    return engine_();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns before drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widening first keeps the subtraction from overflowing: from -2147483648 to 2147483647 the
    // span is 4294967295.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBits() % span));
}

float Random::Value() {
    // 24 bits of mantissa, both ends reachable.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
