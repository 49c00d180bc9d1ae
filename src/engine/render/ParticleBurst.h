#pragma once

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ParticlePreset.h"

namespace engine {

/// A one-shot burst of particles from its object's position. `Play` throws `count` particles; they move
/// in the component's update (so headless runs simulate them too) and fade out over their lifetime.
/// Its own random numbers: effects never shift the game's random sequence.
class ParticleBurst : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleBurst";

    struct Particle {
        Vec3 position{0.0f};
        Vec3 velocity{0.0f};
        Vec4 color{1.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.1f;
        /// Spin of the picture about the view axis, degrees and degrees per second.
        float rotation = 0.0f;
        float spin = 0.0f;
    };

    ParticlePreset preset = ParticlePreset::Confetti;
    int count = 40;
    /// Launch speed, world units per second (each particle varies around it).
    float speed = 5.0f;
    /// Seconds each particle lives (each varies around it).
    float lifetime = 1.5f;
    /// Picked at random per particle; empty uses the preset's colours.
    std::vector<Vec4> colors;
    /// Multiplies the world's gravity (9.81 down); 0 floats.
    float gravity = 1.0f;
    /// Side of a particle, world units.
    float size = 0.15f;
    bool playOnAwake = false;

    /// Throws a new burst (adding to any still flying).
    void Play();
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Advances every particle by `dt` seconds; the update calls it with the frame time.
    void Simulate(float dt);

    void Fields(FieldVisitor& v) override;
    std::string_view typeName() const override { return kTypeName; }

protected:
    void Awake() override;
    void Update() override;

private:
    float Random(float lo, float hi);

    std::vector<Particle> particles_;
    std::minstd_rand random_{12345u};
};

}  // namespace engine
