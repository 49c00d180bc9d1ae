/*
 * Loads scene files into a world and checks the objects, references and wake order that result,
 * then feeds the loader broken files, deep nesting and bad names. The fixture supplies the world,
 * the loader, the journal that Probe components write to and the captured log lines. The scene
 * Level is the good example: one test examines it closely, and the broken-file test loads it
 * before and after the failures. Loads go through world.scenes(), except where a test calls the
 * loader directly.
 */
#include <gmock/gmock.h>

#include "engine/assets/AssetsFixture.h"

namespace assets_test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

class SceneLoaderTest : public AssetsFixture {};

TEST_F(SceneLoaderTest, BuildsHierarchyPrefabsAndOverridesThenResolvesReferences) {
    std::string error;
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level", &error)) << error;

    engine::Object& player = Get("Player");
    EXPECT_EQ(player.layer(), world.layers().FindLayer("Characters"));
    EXPECT_EQ(player.transform().localPosition(), engine::Vec3(1, 2, 3));
    EXPECT_NEAR(player.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(player.transform().localScale(), engine::Vec3(2.0f));
    EXPECT_FALSE(Get("Player/Hidden").activeSelf());
    EXPECT_EQ(Get("Camera").tag(), "MainCamera");

    // Forward references: the camera comes before the player in the file.
    auto* cameraProbe = Get("Camera").GetComponent<Probe>();
    EXPECT_EQ(cameraProbe->target.get(), &player);
    EXPECT_EQ(cameraProbe->body.get(), player.GetComponent<Body>());

    // A prefab instance: its own references point inside it, the scene's overrides win.
    engine::Object& bot = Get("Bot1");
    EXPECT_EQ(bot.tag(), "Bot");
    EXPECT_EQ(bot.transform().localPosition(), engine::Vec3(5, 0, 0));
    // Bot1 has 90 here and Bot2 has 70 below, so the instances don't share component values.
    EXPECT_FLOAT_EQ(bot.GetComponent<Body>()->mass, 90.0f);
    EXPECT_EQ(bot.GetComponent<Probe>()->target.get(), &Get("Bot1/Model/Head"));
    EXPECT_EQ(bot.GetComponent<Probe>()->body.get(), bot.GetComponent<Body>());
    auto* headProbe = Get("Bot1/Model/Head").GetComponent<Probe>();
    EXPECT_FLOAT_EQ(headProbe->speed, 7.0f);
    // The bot's own references stay within Bot1, but the head's target is the scene's Player: an
    // instance can also point at objects outside itself.
    EXPECT_EQ(headProbe->target.get(), &player);
    EXPECT_FLOAT_EQ(Get("Bot2").GetComponent<Body>()->mass, 70.0f);
    // Bot2 is inactive, which is why it has no line in the journal below.
    EXPECT_FALSE(Get("Bot2").activeSelf());

    // Every component woke once the whole scene existed (9 objects), with its references set; awakes
    // before enables; nothing inactive woke.
    EXPECT_THAT(journal.lines, ElementsAre("Camera: target=Player objects=9", "Bot1: target=Head objects=9",
                                           "Head: target=Player objects=9", "Camera: enable", "Bot1: enable",
                                           "Head: enable"));
    EXPECT_EQ(loader.SceneNames().back(), "Level");
}

// A scene that must fail, and how its error starts: the file, then for a faulty value its JSON
// Pointer, then the reason. Array items count from 0, so /objects/1 is the second object. In a
// pointer ~1 stands for a slash inside a key, so Model~1Hand is the key "Model/Hand". When the
// fault lies inside a prefab's file, the message names that file and not the scene's, as for
// BadBrokenPrefab.
struct BadFile {
    const char* scene;
    const char* message;  // what the error starts with
};

// clang-format off
const BadFile kBadFiles[] = {
    {"BadJson", "data/scenes/BadJson.json: malformed JSON: parse error at line 3, column 18: syntax error"},
    {"BadTop", "data/scenes/BadTop.json: (top level): expected an object with \"objects\""},
    {"BadTopKey", "data/scenes/BadTopKey.json: /lights: unknown key"},
    {"BadObjectKey", "data/scenes/BadObjectKey.json: /objects/1/colour: unknown key"},
    {"BadUnknownType", "data/scenes/BadUnknownType.json: /objects/1/components/0/type: unknown component type \"Rigidbody\""},
    {"BadUnknownField", "data/scenes/BadUnknownField.json: /objects/1/children/0/components/0/mas: unknown field"},
    {"BadWrongType", "data/scenes/BadWrongType.json: /objects/2/components/0/mass: expected a number"},
    {"BadDanglingPath", "data/scenes/BadDanglingPath.json: /objects/0/components/0/target: no object at \"@/Nowhere/Child\""},
    {"BadDanglingId", "data/scenes/BadDanglingId.json: /objects/0/components/0/target: nothing has the id \"gone\""},
    {"BadRefForm", "data/scenes/BadRefForm.json: /objects/0/components/0/target: expected a reference"},
    {"BadRefType", "data/scenes/BadRefType.json: /objects/0/components/0/body: no Body on \"@/A\""},
    {"BadRefNamesComponent", "data/scenes/BadRefNamesComponent.json: /objects/0/components/1/target: {\"ref\":\"b\"} names a component, expected an object"},
    {"BadDuplicateId", "data/scenes/BadDuplicateId.json: /objects/1/id: the id \"x\" is used twice"},
    {"BadLayer", "data/scenes/BadLayer.json: /objects/0/layer: expected a layer name or 0..31"},
    {"BadTransform", "data/scenes/BadTransform.json: /objects/0/transform/position: expected an array of 3 numbers"},
    {"BadMissingPrefab", "data/scenes/BadMissingPrefab.json: /objects/1/prefab: no prefab \"Nope\" (data/prefabs/Nope.json: no such file)"},
    {"BadPrefabTraversal", "data/scenes/BadPrefabTraversal.json: /objects/0/prefab: invalid prefab name \"../scenes/Level\""},
    {"BadPrefabAbsolute", "data/scenes/BadPrefabAbsolute.json: /objects/0/prefab: invalid prefab name \"/etc/passwd\""},
    {"BadBrokenPrefab", "data/prefabs/BrokenBot.json: /components/1/mass: expected a number"},
    {"BadPrefabLoop", "data/prefabs/Loop.json: /children/0/prefab: prefab \"Loop\" contains itself"},
    {"BadOverridePath", "data/scenes/BadOverridePath.json: /objects/0/overrides/Model~1Hand: no object \"Model/Hand\" in the prefab"},
    {"BadOverrideType", "data/scenes/BadOverrideType.json: /objects/0/overrides/Model/Probe: no Probe on \"Model\""},
    {"BadOverrideField", "data/scenes/BadOverrideField.json: /objects/0/overrides//Body/mass: expected a number"},
    {"BadOverrideRef", "data/scenes/BadOverrideRef.json: /objects/0/overrides/Model~1Head/Probe/target: no object at \"@/Player\""},
};
// clang-format on

TEST_F(SceneLoaderTest, MalformedFilesFailWithFileAndJsonPathAndWakeNothing) {
    // Fills the scene first, so the first failure must also clear out Level's objects for the
    // emptiness check below to hold.
    ASSERT_TRUE(world.scenes().LoadSceneNow("Level"));
    for (const BadFile& bad : kBadFiles) {
        SCOPED_TRACE(bad.scene);
        // Both lists gather lines across loads. Clearing them ties the checks to this one load and
        // drops what Level's probes wrote.
        journal.lines.clear();
        logged.clear();
        std::string error;
        EXPECT_FALSE(world.scenes().LoadSceneNow(bad.scene, &error));
        EXPECT_THAT(error, StartsWith(bad.message));
        // Fatal, because the next line reads logged[0]. A failure here ends the whole test, not
        // just this case.
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find(error), std::string::npos);
        // The streamed front() is evaluated only when the check fails, which is when the list has
        // an entry to show.
        EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
        EXPECT_TRUE(world.scenes().active().objects().empty());
    }
    // A failed load leaves a world that runs and loads again.
    world.Tick(0.02f);
    EXPECT_TRUE(world.scenes().LoadSceneNow("Level"));
}

TEST_F(SceneLoaderTest, AbsurdlyDeepHierarchiesAreRefusedNotOverflowed) {
    // Builds 5000 objects nested through "children". One loop opens them and the other closes
    // them, so the JSON is well formed and only its depth can be refused.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < 5000; ++i)
        text += R"({"children": [)";
    for (int i = 0; i < 5000; ++i)
        text += "]}";
    text += "]}";
    std::string error;
    EXPECT_FALSE(loader.LoadText(world.scenes().active(), text, "deep", error));
    EXPECT_THAT(error, ::testing::HasSubstr(": objects nested too deep"));
}

TEST_F(SceneLoaderTest, NamesThatLeaveTheFolderAreRejected) {
    // Scene names carry no folder and no extension: sub/Level is refused here, though Resources
    // accepts sub/Colours.
    for (const char* name : {"../scenes/Level", "/etc/passwd", "Level.json", "sub/Level", "", "Le vel", "..",
                             "resources/../scenes/Level"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(world.scenes().SceneExists(name));
        EXPECT_FALSE(world.scenes().LoadSceneNow(name, &error));
        // Calling the loader directly shows that it refuses the name itself and doesn't rely on
        // world.scenes() to do so.
        EXPECT_FALSE(loader.Load(world.scenes().active(), name, error));
        EXPECT_THAT(error, StartsWith("scenes: invalid asset name"));
    }
    // With true as the second argument a slash may separate parts, yet an empty part, a ".." part
    // and a leading slash are still refused.
    EXPECT_TRUE(engine::AssetFolder::IsValidName("fx/Dust", true));
    EXPECT_FALSE(engine::AssetFolder::IsValidName("fx//Dust", true));
    EXPECT_FALSE(engine::AssetFolder::IsValidName("fx/../Dust", true));
    EXPECT_FALSE(engine::AssetFolder::IsValidName("/fx", true));
}

}  // namespace
}  // namespace assets_test
