#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "characters/Character.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestFolder.h"

namespace {

using Outline = std::vector<engine::Vec2>;

/// Two tops closer than this in height are one plane to the depth buffer at the fight camera's distance.
constexpr float kSamePlane = 0.005f;
/// Overlaps smaller than this (square metres) are edges that merely touch.
constexpr float kOverlapArea = 1e-3f;

const char* const kLevels[] = {
    "Level01_ARENA",   "Level02_BRIDGE", "Level03_CUBE",         "Level04_CUBEPLUS", "Level05_EIGHT",
    "Level06_PLUS",    "Level07_S",      "Level08_SPINNER",      "Level09_TRIANGLE", "Level10_TRIPLET",
    "Level11_CITY_01", "Level12_BEACH",  "Level13_MOVING_FENCE", "Level14_BOWTIE",
};

/// The flat top of one visible shape, seen from above: its height, its outline (counter-clockwise) and
/// its look.
struct Top {
    std::string name;
    float height = 0.0f;
    Outline outline;
    std::vector<engine::Material> look;
};

float Cross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float Area(const Outline& polygon) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const engine::Vec2 a = polygon[i];
        const engine::Vec2 b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
}

/// The part of the convex `subject` inside the convex counter-clockwise `clip` (Sutherland-Hodgman).
Outline Clip(Outline subject, const Outline& clip) {
    for (std::size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
        const engine::Vec2 a = clip[i];
        const engine::Vec2 b = clip[(i + 1) % clip.size()];
        Outline kept;
        for (std::size_t j = 0; j < subject.size(); ++j) {
            const engine::Vec2 p = subject[j];
            const engine::Vec2 q = subject[(j + 1) % subject.size()];
            const float sp = Cross(a, b, p);
            const float sq = Cross(a, b, q);
            if (sp >= 0.0f)
                kept.push_back(p);
            if ((sp >= 0.0f) != (sq >= 0.0f))
                kept.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        subject = std::move(kept);
    }
    return subject;
}

/// The top of a renderer whose shape has a flat one facing up (boxes, cylinders, planes, discs), else none.
std::optional<Top> TopOf(const engine::MeshRenderer& renderer) {
    using engine::MeshShape;
    const MeshShape shape = renderer.shape;
    const bool round = shape == MeshShape::Cylinder || shape == MeshShape::Disc;
    const bool flat = shape == MeshShape::Plane || shape == MeshShape::Disc;
    if (!round && !flat && shape != MeshShape::Box && shape != MeshShape::RoundedBox)
        return std::nullopt;
    const engine::Mat4& world = renderer.transform().localToWorldMatrix();
    const engine::Vec3 up = glm::normalize(engine::Vec3(world * engine::Vec4(0, 1, 0, 0)));
    if (up.y < 0.999f)
        return std::nullopt;  // tilted: a roof, not a floor
    const engine::Vec3 half = renderer.size * 0.5f;
    const float y = flat ? 0.0f : half.y;
    Top top;
    top.name = renderer.object().name();
    top.height = (world * engine::Vec4(0, y, 0, 1)).y;
    const int corners = round ? 32 : 4;
    for (int k = 0; k < corners; ++k) {
        const float angle = round ? 6.2831853f * static_cast<float>(k) / static_cast<float>(corners)
                                  : 1.5707963f * static_cast<float>(k) + 0.7853982f;
        const float scale = round ? 1.0f : 1.4142136f;
        const engine::Vec4 local(std::cos(angle) * half.x * scale, y, std::sin(angle) * half.z * scale, 1.0f);
        const engine::Vec3 at = world * local;
        top.outline.emplace_back(at.x, at.z);
    }
    if (Cross(top.outline[0], top.outline[1], top.outline[2]) < 0.0f)
        std::reverse(top.outline.begin(), top.outline.end());
    top.look = renderer.materials;
    return top;
}

/// Every level as it is shown: each pair of visible flat tops of different looks in one plane must not
/// overlap, or the two fight over every pixel they share (stripes that flicker as the camera moves).
class CoplanarTopsTest : public testing::TestWithParam<const char*> {
protected:
    CoplanarTopsTest() {
        app::RuntimeConfig config;
        config.dataFolder = folder.path;
        runtime = std::make_unique<app::GameRuntime>(config);
    }
    ~CoplanarTopsTest() override { runtime.reset(); }

    test_support::TestFolder folder{"ti-coplanar"};
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_P(CoplanarTopsTest, NoOverlappingTopsOfDifferentLooksShareAPlane) {
    std::string error;
    ASSERT_TRUE(runtime->world().scenes().LoadSceneNow(GetParam(), &error)) << error;
    runtime->world().Tick(1.0f / 60.0f);  // the arena dresses its floors for the environment

    std::vector<Top> tops;
    for (engine::MeshRenderer* renderer : runtime->world().FindComponents<engine::MeshRenderer>()) {
        // Characters move: what they carry never lies still on a floor.
        if (renderer->object().GetComponentInParent<characters::Character>() != nullptr)
            continue;
        if (auto top = TopOf(*renderer))
            tops.push_back(std::move(*top));
    }
    ASSERT_GT(tops.size(), 3u);
    int pairs = 0;
    for (std::size_t i = 0; i < tops.size(); ++i) {
        for (std::size_t j = i + 1; j < tops.size(); ++j) {
            const Top& a = tops[i];
            const Top& b = tops[j];
            if (std::abs(a.height - b.height) >= kSamePlane || a.look == b.look)
                continue;
            ++pairs;
            const float shared = Area(Clip(a.outline, b.outline));
            EXPECT_LT(shared, kOverlapArea) << GetParam() << ": " << a.name << " and " << b.name
                                            << " overlap by " << shared << " m2 at height " << a.height;
        }
    }
    RecordProperty("coplanarPairsOfDifferentLooks", pairs);
}

std::string LevelName(const testing::TestParamInfo<const char*>& level) {
    return level.param;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CoplanarTopsTest, testing::ValuesIn(kLevels), LevelName);

}  // namespace
