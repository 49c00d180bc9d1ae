#include "app/IconPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace app {

namespace {

// The picture is laid out on a unit square, y down; every size samples the same shapes.
struct Point {
    float x;
    float y;
};

struct Colour {
    float r;
    float g;
    float b;
};

// The arenas' colours: sky, clouds, the grass top and side, the rock, the characters' bodies and legs.
constexpr Colour kSkyTop{118, 194, 255};
constexpr Colour kSkyBottom{168, 220, 255};
constexpr Colour kCloud{246, 250, 255};
constexpr Colour kGrass{104, 226, 128};
constexpr Colour kGrassSide{58, 178, 92};
constexpr Colour kGrassShadow{80, 198, 108};
constexpr Colour kRock{150, 100, 66};
constexpr Colour kRockDeep{112, 74, 50};
constexpr Colour kBody{248, 248, 252};
constexpr Colour kLegs{112, 72, 206};
constexpr Colour kEyes{32, 30, 44};
constexpr Colour kPlayerHead{255, 138, 36};
constexpr Colour kRivalHead{64, 160, 255};

// Samples per pixel along each axis: smooth edges at every size.
constexpr int kSamples = 4;

Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scaled(Colour c, float factor) {
    return {std::min(c.r * factor, 255.0f), std::min(c.g * factor, 255.0f), std::min(c.b * factor, 255.0f)};
}

float Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool InCircle(Point p, Point centre, float radius) {
    return Distance(p, centre) <= radius;
}

bool InEllipse(Point p, Point centre, float rx, float ry) {
    const float dx = (p.x - centre.x) / rx;
    const float dy = (p.y - centre.y) / ry;
    return dx * dx + dy * dy <= 1.0f;
}

// A segment from a to b thickened by `radius`: limbs and bodies.
bool InCapsule(Point p, Point a, Point b, float radius) {
    const float abx = b.x - a.x;
    const float aby = b.y - a.y;
    const float t = std::clamp(((p.x - a.x) * abx + (p.y - a.y) * aby) / (abx * abx + aby * aby), 0.0f, 1.0f);
    return Distance(p, {a.x + abx * t, a.y + aby * t}) <= radius;
}

bool InRoundedBox(Point p, Point min, Point max, float radius) {
    const float cx = std::clamp(p.x, min.x + radius, max.x - radius);
    const float cy = std::clamp(p.y, min.y + radius, max.y - radius);
    return Distance(p, {cx, cy}) <= radius;
}

// The rock under the island narrows to a point, as the arenas' undersides do.
bool InRock(Point p) {
    constexpr float kTop = 0.66f;
    constexpr float kTip = 0.93f;
    if (p.y < kTop || p.y > kTip)
        return false;
    const float t = (p.y - kTop) / (kTip - kTop);
    const float halfWidth = 0.36f * (1.0f - t * t * 0.85f) * (1.0f - t * 0.35f);
    const float centre = 0.5f + 0.04f * t;
    return std::abs(p.x - centre) <= halfWidth;
}

// Round things look lit from the upper left, as the game's light falls.
Colour Lit(Colour base, Point p, Point centre, float radius) {
    const Point highlight{centre.x - radius * 0.4f, centre.y - radius * 0.45f};
    return Scaled(base, 1.14f - 0.32f * Distance(p, highlight) / radius);
}

// One character: legs, body, head and eyes; `lean` tips it over (radians), `look` turns its eyes.
struct Character {
    Point head;
    float headRadius;
    float lean;
    Colour headColour;
    float look;
};

std::optional<Colour> SampleCharacter(const Character& c, Point p) {
    const float s = c.headRadius / 0.12f;  // the drawing below is at a head radius of 0.12
    const float sinLean = std::sin(c.lean);
    const float cosLean = std::cos(c.lean);
    // From the head's centre, in the character's own upright frame.
    const auto at = [&](float dx, float dy) {
        return Point{c.head.x + (dx * cosLean - dy * sinLean) * s,
                     c.head.y + (dx * sinLean + dy * cosLean) * s};
    };
    const float eyeY = -0.005f;
    for (float eyeX : {0.045f + c.look, 0.095f + c.look}) {
        if (InEllipse(p, at(eyeX, eyeY), 0.016f * s, 0.026f * s))
            return kEyes;
    }
    if (InCircle(p, c.head, c.headRadius))
        return Lit(c.headColour, p, c.head, c.headRadius);
    if (InCapsule(p, at(0.0f, 0.13f), at(0.0f, 0.22f), 0.072f * s))
        return Lit(kBody, p, at(0.0f, 0.16f), 0.11f * s);
    if (InCapsule(p, at(-0.035f, 0.24f), at(-0.045f, 0.31f), 0.03f * s) ||
        InCapsule(p, at(0.035f, 0.24f), at(0.11f, 0.28f), 0.03f * s))
        return kLegs;
    return std::nullopt;
}

const Character kPlayer{{0.40f, 0.285f}, 0.12f, 0.0f, kPlayerHead, 0.0f};
const Character kRival{{0.81f, 0.27f}, 0.085f, 1.05f, kRivalHead, -0.06f};

Colour SampleBackground(Point p) {
    if (InEllipse(p, {0.20f, 0.80f}, 0.17f, 0.075f) || InEllipse(p, {0.82f, 0.83f}, 0.18f, 0.075f) ||
        InEllipse(p, {0.52f, 0.95f}, 0.22f, 0.07f))
        return kCloud;
    return Mix(kSkyTop, kSkyBottom, p.y);
}

Colour SampleIsland(Point p, Colour behind) {
    if (InRoundedBox(p, {0.10f, 0.47f}, {0.90f, 0.64f}, 0.05f)) {
        if (InEllipse(p, {0.42f, 0.60f}, 0.11f, 0.028f))
            return kGrassShadow;
        return kGrass;
    }
    if (InRoundedBox(p, {0.10f, 0.50f}, {0.90f, 0.71f}, 0.05f))
        return kGrassSide;
    if (InRock(p))
        return Mix(kRock, kRockDeep, std::clamp((p.y - 0.7f) / 0.22f, 0.0f, 1.0f));
    return behind;
}

// The colour at one point of the icon; nothing outside its rounded square.
std::optional<Colour> Sample(Point p) {
    if (!InRoundedBox(p, {0.02f, 0.02f}, {0.98f, 0.98f}, 0.19f))
        return std::nullopt;
    if (auto rival = SampleCharacter(kRival, p))
        return rival;
    if (auto player = SampleCharacter(kPlayer, p))
        return player;
    return SampleIsland(p, SampleBackground(p));
}

}  // namespace

engine::Image IconPainter::Paint(int size) {
    engine::Image image;
    if (size <= 0)
        return image;
    image.width = size;
    image.height = size;
    image.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::array<float, 3> sum{};
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Point p{(x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size};
                    if (const auto colour = Sample(p)) {
                        sum[0] += colour->r;
                        sum[1] += colour->g;
                        sum[2] += colour->b;
                        ++covered;
                    }
                }
            }
            if (covered == 0)
                continue;
            std::uint8_t* pixel = image.Pixel(x, y);
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = static_cast<std::uint8_t>(std::lround(sum[channel] / covered));
            pixel[3] = static_cast<std::uint8_t>(covered * 255 / (kSamples * kSamples));
        }
    }
    return image;
}

}  // namespace app
