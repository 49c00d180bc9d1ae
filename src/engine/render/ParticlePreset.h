#pragma once

#include <array>
#include <string_view>

namespace engine {

/// The look and motion of a particle burst: spinning paper bits, drops thrown up and out, or stars
/// flying out in every direction.
enum class ParticlePreset { Confetti, Splash, StarBurst };

inline constexpr std::array<std::string_view, 3> kParticlePresetNames = {"Confetti", "Splash", "StarBurst"};

}  // namespace engine
