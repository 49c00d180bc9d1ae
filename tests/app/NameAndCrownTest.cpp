/*
 * Loads a level in the full runtime and measures, in screen pixels, whether a character's crown
 * keeps clear of its name label while the character grows. The fixture owns the data folder and
 * the runtime; its helpers project world points through one camera and gather them into boxes that
 * can be compared. For each scale the test resizes the character, ticks once, places the camera
 * and only then measures, because both boxes depend on the transforms that the tick leaves behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "app/GameRuntime.h"
#include "characters/BotCharacter.h"
#include "characters/CharacterName.h"
#include "characters/UserCharacter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/text/TextResources.h"
#include "game/GameSettings.h"
#include "support/TestFolder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const engine::Vec2 kScreen{540.0f, 1170.0f};

/// A screen rectangle, pixels, y down.
struct Box {
    // The box starts inside out, so the first point added sets both corners. With no points, min
    // stays at the largest float and a "crown above label" comparison would pass for nothing,
    // which is why LabelBox insists on at least one quad.
    engine::Vec2 min{std::numeric_limits<float>::max()};
    engine::Vec2 max{std::numeric_limits<float>::lowest()};
    void Add(engine::Vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

/// The shipped first level with its player and one of its bots shown, named and crowned, seen from the
/// fight camera as the renderer draws them: the label's text quads (outline included) facing the camera
/// and the crown's box.
class NameAndCrownTest : public testing::Test {
protected:
    NameAndCrownTest() {
        app::RuntimeConfig config;
        config.dataFolder = folder.path;
        runtime = std::make_unique<app::GameRuntime>(config);
    }
    // The runtime goes before the folder it was given as its data folder. The member order below
    // guarantees the same, since members are destroyed in reverse.
    ~NameAndCrownTest() override { runtime.reset(); }

    engine::Vec2 OnScreen(const engine::Camera& camera, const engine::Vec3& world) const {
        const engine::Vec3 p = camera.WorldToScreenPoint(world, kScreen);
        return {p.x, p.y};
    }
    Box LabelBox(const engine::Camera& camera, characters::CharacterName& name) {
        auto* text = name.GetComponent<engine::WorldText>();
        const engine::TextLayoutResult* layout = text->Layout(runtime->world().Find<engine::TextResources>());
        EXPECT_TRUE(layout != nullptr && !layout->quads.empty());
        // Layout coordinates are in layout pixels, and this factor turns them into world units.
        // The outline width is a fraction of the same pixel size, so it is brought into layout
        // pixels first and scaled together with the corners.
        const float scale = text->size / engine::WorldText::kLayoutPixels;
        const float outline = text->outlineWidth * engine::WorldText::kLayoutPixels;
        // Only the label's position and offset enter here, not the scale or rotation of its
        // transform.
        const engine::Vec3 anchor = name.transform().position() + text->offset;
        const engine::Vec3 right = camera.transform().right();
        const engine::Vec3 up = camera.transform().up();
        Box box;
        for (const engine::TextQuad& q : layout->quads) {
            // Two opposite corners are enough: the quads lie in the plane of the camera's right
            // and up axes, so they stay upright rectangles on screen. Layout y runs downwards,
            // hence the minus before up: a corner at y = 10 lands 10 * scale below the anchor.
            for (const engine::Vec2 corner : {q.min - outline, q.max + outline})
                box.Add(OnScreen(camera, anchor + right * (corner.x * scale) - up * (corner.y * scale)));
        }
        return box;
    }
    static Box CrownBox(const engine::Camera& camera, engine::Object& crown) {
        const auto* mesh = crown.GetComponent<engine::MeshRenderer>();
        const engine::Vec3 half = mesh->size * 0.5f;
        Box box;
        // All eight corners are needed, since the crown can be turned to the camera at any angle
        // and any of them may be the lowest on screen. TransformPoint brings in the growth of the
        // character.
        for (float x : {-half.x, half.x}) {
            for (float y : {-half.y, half.y}) {
                for (float z : {-half.z, half.z}) {
                    const engine::Vec3 p = crown.transform().TransformPoint({x, y, z});
                    const engine::Vec3 s = camera.WorldToScreenPoint(p, kScreen);
                    box.Add({s.x, s.y});
                }
            }
        }
        return box;
    }

    test_support::TestFolder folder{"ti-crown"};
    std::unique_ptr<app::GameRuntime> runtime;
};

TEST_F(NameAndCrownTest, TheCrownStaysAboveTheNameAtEveryScaleTheGrowthAllows) {
    std::string error;
    ASSERT_TRUE(runtime->world().scenes().LoadSceneNow("Level01_ARENA", &error)) << error;
    runtime->world().Tick(kFrame);
    auto* user = runtime->world().FindComponent<characters::UserCharacter>();
    auto* bot = runtime->world().FindComponent<characters::BotCharacter>(true);
    ASSERT_NE(user, nullptr);
    ASSERT_NE(bot, nullptr);
    bot->object().SetActive(true);
    bot->transform().SetPosition({3.0f, 0.05f, 0.0f});
    user->SetName("Nicknamelong");
    // The sprite tag makes this label a mix of markup and text, while the player's is plain text.
    bot->SetName("<sprite=\"flags\" index=5> Skipperlong");
    const float maxScale = game::GameSettings::instanceOrDefaults().characterMaxScale;
    // Without room to grow, the scale loop below would measure scale 1 at most.
    ASSERT_GT(maxScale, 1.0f);

    // The casts give both pointers the common base type, which the braced list needs to deduce its
    // element type.
    for (characters::Character* character :
         {static_cast<characters::Character*>(user), static_cast<characters::Character*>(bot)}) {
        character->ShowName(true);
        character->ShowCrown(true, true);
        engine::Transform* crown = character->transform().Find(characters::CharacterName::kCrownName);
        ASSERT_NE(crown, nullptr);
        characters::CharacterName* name = nullptr;
        // The label is found by the character it refers to, not by its place in the hierarchy as
        // the crown is.
        for (auto* label : runtime->world().FindComponents<characters::CharacterName>()) {
            if (label->character.get() == character)
                name = label;
        }
        ASSERT_NE(name, nullptr);
        // The margin keeps the last step in despite rounding: with a limit of 1.3f, adding 0.1f
        // three times gives about 1.3000001, just over the limit.
        for (float scale = 1.0f; scale <= maxScale + 1e-4f; scale += 0.1f) {
            character->transform().SetLocalScale(engine::Vec3(scale));
            runtime->world().Tick(kFrame);
            // The fight camera, as it follows a character: behind it and above, looking down at 45°.
            engine::Camera* camera = engine::Camera::Main(runtime->world());
            ASSERT_NE(camera, nullptr);
            const float distance = game::GameSettings::instanceOrDefaults().camDist;
            const engine::Vec3 target = character->transform().position() + engine::Vec3{0.0f, 0.5f, 0.0f};
            // Equal steps up and back give the 45° line: a distance of 10 puts the camera 10 above
            // and 10 behind the target, about 14.1 away. Only the position is set; the rotation
            // stays the scene camera's own. No tick may come between this and the measuring, or
            // the camera could move.
            camera->transform().SetPosition(target + engine::Vec3{0.0f, distance, -distance});
            const Box label = LabelBox(*camera, *name);
            const Box top = CrownBox(*camera, crown->object());
            // Screen y grows downwards, so max.y is the crown's lowest edge and min.y the label's
            // highest. Touching edges still pass.
            EXPECT_LE(top.max.y, label.min.y)
                << character->object().name() << " at scale " << scale << ": the crown reaches down to "
                << top.max.y << " px, the name up to " << label.min.y << " px";
        }
    }
}

}  // namespace
