/*
 * Checks the conversion between component fields and JSON text in both directions. One test writes
 * a filled component, loads the text into a second world and writes it again; the other two read
 * hand-written text into a lone object, once with accepted values and once with rejected ones. A
 * rejected value must give an error that starts with the source's name and the path to the field.
 */
#include <gmock/gmock.h>

#include "engine/assets/AssetsFixture.h"
#include "engine/assets/JsonFields.h"

namespace assets_test {
namespace {

using ::testing::StartsWith;

class JsonFieldsTest : public AssetsFixture {};

TEST_F(JsonFieldsTest, WriterAndReaderRoundTripEveryFieldKind) {
    engine::Scene& scene = world.scenes().active();
    engine::Object& root = scene.CreateObject("Root");
    engine::Object& child = scene.CreateObject("Child", &root);
    auto* rootBody = root.AddComponent<Body>();
    auto* childBody = child.AddComponent<Body>();
    rootBody->mass = 5.0f;
    childBody->mass = 0.1f;
    auto* all = scene.CreateObject("Holder").AddComponent<Everything>();
    all->flag = true;
    all->count = -7;
    all->ratio = 0.1f;
    // The quotes inside the name have to be escaped on writing and restored on reading.
    all->mesh = "Crate \"big\"";
    all->size = {2.5f, 3.0f};
    all->offset = {1.0f, -2.0f, 1e-3f};
    all->tint = {1.0f, 0.5f, 0.25f, 0.75f};
    all->ints = {1, -2, 3};
    all->floats = {0.3f, 1e6f};
    all->names = {"a", ""};
    all->points = {{1, 2, 3}, {4, 5, 6}};
    all->palette = {{0, 0, 0, 1}, {0.2f, 0.4f, 0.6f, 0.8f}};
    all->target = &child;
    // The null in the middle must keep its slot, or the child behind it would move to index 1.
    all->targets = {&root, nullptr, &child};
    all->body = childBody;
    all->bodies = {rootBody, childBody};
    all->mode = Mode::Flee;
    all->stats = {9.5f, 1};
    all->waves = {{"Bot", 4}, {"fx/Dust", 0}};

    const std::string written = engine::JsonFields::Write(*all, &registry);
    // The written text covers just the one component, so the objects its references point to are
    // rebuilt by hand with the same names and Body components.
    const std::string sceneText = R"({"objects": [
        {"name": "Root", "components": [{"type": "Body", "mass": 5}],
         "children": [{"name": "Child", "components": [{"type": "Body", "mass": 0.1}]}]},
        {"name": "Holder", "components": [)" +
                                  written + "]}]}";

    // A separate world: a reference that still led to the source objects would show up in the
    // pointer checks below.
    engine::World other;
    engine::SceneLoader otherLoader(folder, registry, prefabs);
    std::string error;
    ASSERT_TRUE(otherLoader.LoadText(other.scenes().active(), sceneText, "roundtrip", error)) << error;
    engine::Object* holder = other.scenes().active().FindRoot("Holder");
    ASSERT_NE(holder, nullptr);
    auto* read = holder->GetComponent<Everything>();
    ASSERT_NE(read, nullptr);
    // Comparing the two texts covers the written fields at once. A field missing from both would
    // go unnoticed, hence the direct checks that follow.
    EXPECT_EQ(engine::JsonFields::Write(*read, &registry), written);

    // Spot checks that the text carried real values, references re-pointed into the new scene.
    engine::Object* otherChild = &other.scenes().active().FindRoot("Root")->transform().GetChild(0)->object();
    EXPECT_EQ(read->target.get(), otherChild);
    EXPECT_EQ(read->targets.size(), 3u);
    EXPECT_EQ(read->targets[1], nullptr);
    EXPECT_EQ(read->body.get(), otherChild->GetComponent<Body>());
    EXPECT_EQ(read->mode, Mode::Flee);
    EXPECT_EQ(read->mesh, "Crate \"big\"");
    // Exact equality for 0.1f means that the text carries enough digits to restore the same float.
    EXPECT_EQ(read->ratio, 0.1f);
    EXPECT_EQ(read->waves.size(), 2u);
    EXPECT_EQ(read->palette[1], all->palette[1]);
    // The type comes first, ahead of the fields, because the loader needs it to know which
    // component to create.
    EXPECT_THAT(written, StartsWith(R"({"type":"Everything","flag":true,"count":-7,)"));
    // An object is written as "@/" and its path from the root; a component adds "#" and its type,
    // as in @/Root/Child#Body.
    EXPECT_NE(written.find(R"("target":"@/Root/Child","targets":["@/Root",null,"@/Root/Child"],)"
                           R"("body":"@/Root/Child#Body")"),
              std::string::npos)
        << written;
}

TEST_F(JsonFieldsTest, ReaderAcceptsColoursEnumsAndWholeNumbersAndKeepsDefaults) {
    // Not attached to an object or scene: reading works on the bare struct.
    Everything e;
    std::string error;
    ASSERT_TRUE(engine::JsonFields::Read(R"({"tint": "#FF800040", "palette": ["#000000", [0, 0.5, 1, 1]],
        "mode": "Chase", "count": 3.0, "stats": {"lives": 5}, "waves": [{"count": 2}]})",
                                         e, &error))
        << error;
    // Colours are read as pairs of hex digits in the order red, green, blue, alpha: FF is 255, 80
    // is 128, 00 is 0 and 40 is 64, each divided by 255.
    EXPECT_EQ(e.tint, engine::Vec4(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
    // Six digits leave out alpha, which then becomes 1.
    EXPECT_EQ(e.palette[0], engine::Vec4(0, 0, 0, 1));
    EXPECT_EQ(e.mode, Mode::Chase);
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.stats.lives, 5);
    // The text set just lives, so speed keeps its default; a nested object is merged and not
    // replaced.
    EXPECT_EQ(e.stats.speed, 2.0f);
    ASSERT_EQ(e.waves.size(), 1u);
    EXPECT_EQ(e.waves[0].count, 2);
    EXPECT_EQ(e.mesh, "Cube");
    // Reading again into the same object changes the field named in the text. An enum may also be
    // given by number, and 2 is Flee.
    ASSERT_TRUE(engine::JsonFields::Read(R"({"mode": 2})", e, &error));
    EXPECT_EQ(e.mode, Mode::Flee);
}

TEST_F(JsonFieldsTest, ReaderRejectsWrongValuesWithTheirPath) {
    // "(text)" is the name used when the caller gives none. 3000000000 is whole but above the
    // largest 32-bit int, 2147483647. Misspelt names such as "speeed" are errors and are not
    // skipped, and list elements are named by index: /waves/1 is the second.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"count": 3.5})", "(text): /count: expected an integer"},
        {R"({"count": 3000000000})", "(text): /count: expected an integer"},
        {R"({"flag": 1})", "(text): /flag: expected true or false"},
        {R"({"size": [1, "2"]})", "(text): /size: expected an array of 2 numbers"},
        {R"({"tint": "#FF80"})", "(text): /tint: expected an array of 4 numbers or a colour"},
        {R"({"tint": "#GG0000"})", "(text): /tint: expected an array of 4 numbers or a colour"},
        {R"({"mode": "Run"})", R"((text): /mode: expected one of "Idle", "Chase", "Flee" (or 0..2))"},
        {R"({"mode": 3})", "(text): /mode: expected one of"},
        {R"({"points": [[1, 2, 3], [1, 2]]})", "(text): /points/1: expected an array of 3 numbers"},
        {R"({"names": "a"})", "(text): /names: expected an array"},
        {R"({"stats": {"speeed": 1}})", "(text): /stats/speeed: unknown field"},
        {R"({"stats": 1})", "(text): /stats: expected an object"},
        {R"({"waves": [{"count": 1}, 5]})", "(text): /waves/1: expected an object"},
        {R"({"waves": [{"count": 1}, {"cont": 1}]})", "(text): /waves/1/cont: unknown field"},
        {R"({"target": "@/A"})", "(text): /target: references cannot be used here"},
        {R"({"Poke": true})", "(text): /Poke: unknown field"},
        {R"([1])", "(text): (top level): expected an object"},
        {R"({"count": )", "(text): malformed JSON: "},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // A fresh object for each case, so values set before an earlier failure cannot carry over.
        Everything e;
        std::string error;
        EXPECT_FALSE(engine::JsonFields::Read(text, e, &error));
        EXPECT_THAT(error, StartsWith(expected));
    }
}

}  // namespace
}  // namespace assets_test
