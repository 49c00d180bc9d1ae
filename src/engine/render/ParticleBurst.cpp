/*
 * Launches and moves short-lived particles. `Play` fills `particles_` with launch values drawn
 * from the component's own generator; `Update` then passes the frame time to `Simulate`, which
 * ages and moves them and removes the expired ones.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr int kMaxParticles = 2000;

const std::vector<Vec4>& PresetColors(ParticlePreset preset) {
    static const std::vector<Vec4> kConfetti = {{0.95f, 0.26f, 0.30f, 1.0f},
                                                {0.99f, 0.80f, 0.18f, 1.0f},
                                                {0.25f, 0.75f, 0.35f, 1.0f},
                                                {0.22f, 0.55f, 0.95f, 1.0f},
                                                {0.75f, 0.35f, 0.90f, 1.0f}};
    static const std::vector<Vec4> kSplash = {{0.75f, 0.90f, 1.0f, 0.9f}, {0.45f, 0.72f, 0.98f, 0.9f}};
    static const std::vector<Vec4> kStars = {{1.0f, 0.92f, 0.35f, 1.0f}, {1.0f, 1.0f, 0.8f, 1.0f}};
    switch (preset) {
        case ParticlePreset::Splash:
            return kSplash;
        case ParticlePreset::StarBurst:
            return kStars;
        case ParticlePreset::Confetti:
            break;
    }
    return kConfetti;
}
}  // namespace

// The generator starts from a fixed seed, so a burst depends on the number and order of draws made
// before it; adding a draw changes the particles that follow.
float ParticleBurst::Random(float lo, float hi) {
    std::uniform_real_distribution<float> d(lo, hi);
    return d(random_);
}

void ParticleBurst::Play() {
    // Only `Play` adds particles, so the list never exceeds the cap and the upper bound stays at
    // or above zero. With 1990 flying, a count of 40 launches 10.
    const int n = std::clamp(count, 0, kMaxParticles - static_cast<int>(particles_.size()));
    const std::vector<Vec4>& palette = colors.empty() ? PresetColors(preset) : colors;
    const Vec3 origin = transform().position();
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    for (int i = 0; i < n; ++i) {
        Particle p;
        p.position = origin;
        const float heading = Random(0.0f, kTau);
        const float s = std::max(speed, 0.0f) * Random(0.6f, 1.2f);
        switch (preset) {
            case ParticlePreset::Confetti: {
                // A fountain: mostly up, spreading out.
                const float out = Random(0.15f, 0.6f);
                p.velocity = math::Normalized({std::cos(heading) * out, 1.0f, std::sin(heading) * out}) * s;
                p.spin = Random(-540.0f, 540.0f);
                break;
            }
            case ParticlePreset::Splash: {
                const float up = Random(0.6f, 1.4f);
                p.velocity = math::Normalized({std::cos(heading), up, std::sin(heading)}) * s;
                break;
            }
            case ParticlePreset::StarBurst: {
                const float y = Random(-0.4f, 1.0f);
                // Completes a unit vector from its height, so stars leave at speed `s` whatever
                // their direction; a y of 0.6 gives r = 0.8. The lower limit of -0.4 on y keeps
                // them from shooting steeply down.
                const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
                p.velocity = Vec3{std::cos(heading) * r, y, std::sin(heading) * r} * s;
                p.spin = Random(-180.0f, 180.0f);
                break;
            }
        }
        p.rotation = Random(0.0f, 360.0f);
        p.lifetime = std::max(lifetime, 0.01f) * Random(0.7f, 1.1f);
        p.size = std::max(size, 0.0f) * Random(0.7f, 1.3f);
        std::uniform_int_distribution<std::size_t> pick(0, palette.empty() ? 0 : palette.size() - 1);
        p.color = palette.empty() ? Vec4{1.0f} : palette[pick(random_)];
        particles_.push_back(p);
    }
}

void ParticleBurst::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f))
        return;
    // Paper flutters down slowly; drops and stars keep their momentum.
    const float drag = preset == ParticlePreset::Confetti ? 2.5f : 0.4f;
    // Clamped so a long step stops a particle rather than reversing it: at drag 2.5 that happens
    // from 0.4 s. Confetti with `gravity` 1 settles at a fall of 9.81 / 2.5, about 3.9 units per
    // second.
    const float damping = std::max(0.0f, 1.0f - drag * dt);
    const Vec3 fall{0.0f, -kGravity * gravity * dt, 0.0f};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * damping + fall;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Particles go in the same step they expire, so `isPlaying` turns false as soon as the last
    // one ends.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::Awake() {
    if (playOnAwake)
        Play();
}

void ParticleBurst::Update() {
    Simulate(time().deltaTime);
}

void ParticleBurst::Fields(FieldVisitor& v) {
    v.Field("preset", preset, kParticlePresetNames);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("lifetime", lifetime);
    v.Field("colors", colors);
    v.Field("gravity", gravity);
    v.Field("size", size);
    v.Field("playOnAwake", playOnAwake);
    v.Method("Play", [this] { Play(); });
}

}  // namespace engine
