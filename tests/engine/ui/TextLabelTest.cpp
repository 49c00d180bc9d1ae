/*
 * Lays out and draws text with a real font and a sheet of flags, then inspects the quads: inline
 * sprites, shadows, outlines and very small type. The font and the sheet are built once for the
 * suite and lent to each test's world; without a font the label tests skip themselves. The last
 * test needs neither and edits a text field through scripted keys and clicks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "engine/assets/AssetFolder.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/TextResources.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextField.h"

using engine::UiText;
using engine::UiTextField;
using engine::Vec2;

namespace {

// Each test gets a fresh world and canvas, but the same text resources.
class TextLabel : public ui_testing::UiFixture {
protected:
    // Baking the font and drawing the flags take a while: once for the suite.
    static void SetUpTestSuite() {
        auto font = engine::FontAtlas::Load(std::string(engine::FontAtlas::kDefaultFontPath));
        // Leaves shared null, which the tests read as a missing font and skip on.
        if (font == nullptr)
            return;
        engine::SpriteSheetSet sheets;
        sheets.Add(engine::FlagSheet::Build(engine::FlagTable::Load(engine::AssetFolder(TI_ASSETS_DIR))));
        shared = new engine::TextResources(std::move(font), std::move(sheets));
    }
    // Runs after the last test of the suite, when no world uses the resources any more. Deleting a
    // null pointer does nothing, so a missing font needs no check.
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    static inline engine::TextResources* shared = nullptr;

    TextLabel() {
        resources = shared;
        if (resources != nullptr)
            world.Provide(resources);
        canvas = &MakeCanvas();
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        // A fixed factor of 2 keeps the expected pixels independent of the screen: a font size of
        // 40 is 80 pixels high.
        scaler->uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
        scaler->scaleFactor = 2.0f;
    }
    UiText& Label(const std::string& text) {
        auto& o = Make("Label", canvas);
        Rect(o, {0, 1}, {0, 1}, {50, -50}, {400, 100}, {0, 1});  // top-left corner at (100, 1900) pixels
        auto* label = o.AddComponent<UiText>();
        label->text = text;
        label->fontSize = 40.0f;
        return *label;
    }
    engine::TextResources* resources = nullptr;
    engine::Object* canvas = nullptr;
};

TEST_F(TextLabel, ASpriteTagMeasuresAsALineHighSquare) {
    if (resources == nullptr)
        GTEST_SKIP() << "no font";
    UiText& flagged = Label(R"(<sprite="flags" index=3> Ann)");
    UiText& plain = Label(" Ann");
    const Vec2 withFlag = flagged.PreferredSize();
    const Vec2 without = plain.PreferredSize();
    // Preferred sizes are in canvas units, so the flag adds the font size of 40, not 80 pixels,
    // and leaves the line height as it was.
    EXPECT_NEAR(withFlag.x, without.x + 40.0f, 0.5f);
    EXPECT_NEAR(withFlag.y, without.y, 0.01f);

    // Drawn at the canvas scale: the picture is a square of 2 × 40 pixels at the label's corner.
    const auto laid = flagged.LayoutIn(flagged.GetComponent<engine::UiRect>()->frame(), resources);
    ASSERT_FALSE(laid.quads.empty());
    const engine::TextQuad& flag = laid.quads.front();
    EXPECT_TRUE(flag.sprite);
    EXPECT_EQ(flag.texture, "flags");
    // A wide flag fills the square's width and keeps its proportions.
    const float aspect = resources->sheets().Find("flags")->FindCell(3)->aspect();
    ASSERT_GE(aspect, 1.0f);
    EXPECT_NEAR(flag.max.x - flag.min.x, 80.0f, 0.01f);
    EXPECT_NEAR(flag.max.y - flag.min.y, 80.0f / aspect, 0.01f);
    EXPECT_NEAR(flag.min.x, 0.0f, 0.01f);
    // The flag is centred in its 80-pixel square, so whatever height it has, its middle lies at
    // 40.
    EXPECT_NEAR((flag.min.y + flag.max.y) * 0.5f, 40.0f, 0.01f);
    EXPECT_EQ(laid.quads.size(), 4u) << "the flag and three letters; blanks draw nothing";
}

TEST_F(TextLabel, DrawsFromItsCornerAndAShadowDoublesTheQuads) {
    if (resources == nullptr)
        GTEST_SKIP() << "no font";
    UiText& label = Label(R"(<sprite="flags" index=3>Ann)");
    engine::DrawList2D plain;
    ui.Draw(world, plain);
    // Quads are batched by texture, so the flag and the letters make two batches in text order.
    ASSERT_EQ(plain.batches.size(), 2u);
    EXPECT_EQ(plain.batches[0].texture, "flags");
    EXPECT_EQ(plain.batches[1].texture, resources->font().textureName());
    EXPECT_NEAR(plain.vertices[0].position.x, 100.0f, 0.01f);  // y down from the top of the screen
    // At or below the corner, since a flag wider than high leaves room above it in its square.
    EXPECT_GE(plain.vertices[0].position.y, 100.0f - 0.01f);

    label.effect = UiText::Effect::Shadow;
    engine::DrawList2D shadowed;
    ui.Draw(world, shadowed);
    EXPECT_EQ(shadowed.vertices.size(), 2 * plain.vertices.size());
}

/// Each quad of the list (six vertices), as its corners.
std::vector<std::pair<Vec2, Vec2>> QuadsOf(const engine::DrawList2D& list, std::size_t first,
                                           std::size_t count) {
    std::vector<std::pair<Vec2, Vec2>> quads;
    // Takes whole groups of six within the given range. The corners come from minimum and maximum,
    // so the order of a quad's vertices does not matter.
    for (std::size_t v = first; v + 6 <= first + count; v += 6) {
        Vec2 lo = list.vertices[v].position;
        Vec2 hi = lo;
        for (std::size_t k = v; k < v + 6; ++k) {
            lo = glm::min(lo, list.vertices[k].position);
            hi = glm::max(hi, list.vertices[k].position);
        }
        quads.emplace_back(lo, hi);
    }
    return quads;
}

/// Whether a span of pixels holds the centre of one (where the rasteriser draws).
bool HoldsAPixelCentre(float from, float to) {
    // Centres lie at n + 0.5, and the left side is the first centre at or after from. For 3.2..3.9
    // that is 3.5, which is inside; for 3.6..4.4 it is 4.5, which is not, though the span is
    // almost as wide.
    return std::ceil(from - 0.5f) + 0.5f < to;
}

TEST_F(TextLabel, TextDrawnSmallStillCoversPixelCentresWithEveryCharacter) {
    if (resources == nullptr)
        GTEST_SKIP() << "no font";
    // Eight pixels high, as a small window's banner: the thin strokes of "l" and the dash are thinner
    // than a pixel.
    UiText& label = Label("Tumble Isles \u2014 play more islands");
    label.fontSize = 4.0f;
    engine::DrawList2D list;
    ui.Draw(world, list);
    ASSERT_EQ(list.batches.size(), 1u);
    const auto quads = QuadsOf(list, 0, list.vertices.size());
    // 6 + 5 + 1 + 4 + 4 + 7 = 27, with the dash counted as a character.
    EXPECT_EQ(quads.size(), 27u) << "one quad for each character but the blanks";
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const auto& [lo, hi] = quads[i];
        EXPECT_TRUE(HoldsAPixelCentre(lo.x, hi.x) && HoldsAPixelCentre(lo.y, hi.y))
            << "character " << i << " spans " << lo.x << ".." << hi.x << " x " << lo.y << ".." << hi.y;
    }
}

TEST_F(TextLabel, AnOutlineIsOneRoundPictureAroundEachCharacter) {
    if (resources == nullptr)
        GTEST_SKIP() << "no font";
    UiText& label = Label("Ann");
    engine::DrawList2D plain;
    ui.Draw(world, plain);
    label.effect = UiText::Effect::Outline;
    label.effectDistance = {3.0f, -3.0f};
    engine::DrawList2D outlined;
    ui.Draw(world, outlined);
    // The outline's batch comes first, so the characters are drawn over it.
    ASSERT_EQ(outlined.batches.size(), 2u);
    EXPECT_NE(outlined.batches[0].texture, resources->font().textureName()) << "the outline's own picture";
    EXPECT_EQ(outlined.batches[1].texture, resources->font().textureName());
    // Not copies of the characters moved about: one quad each, the character's grown by the outline.
    ASSERT_EQ(outlined.batches[0].vertexCount, plain.vertices.size());
    const auto rims = QuadsOf(outlined, 0, outlined.batches[0].vertexCount);
    // Layout positions are relative to the label's corner while drawn ones are on the screen,
    // hence the corner added below. The comparisons are one-sided: a rim may reach further than
    // six pixels, but not less.
    const auto laid = label.LayoutIn(label.GetComponent<engine::UiRect>()->frame(), resources);
    ASSERT_EQ(rims.size(), laid.quads.size());
    const Vec2 corner{100.0f, 100.0f};
    for (std::size_t i = 0; i < rims.size(); ++i) {
        // Six pixels (3 at the canvas's scale of 2) beyond the character's picture on every side.
        EXPECT_LE(rims[i].first.x, corner.x + laid.quads[i].min.x - 6.0f + 0.01f);
        EXPECT_LE(rims[i].first.y, corner.y + laid.quads[i].min.y - 6.0f + 0.01f);
        EXPECT_GE(rims[i].second.x, corner.x + laid.quads[i].max.x + 6.0f - 0.01f);
        EXPECT_GE(rims[i].second.y, corner.y + laid.quads[i].max.y + 6.0f - 0.01f);
    }
}

using TextField = ui_testing::UiFixture;

TEST_F(TextField, EditsWhileSelected) {
    auto& canvas = MakeCanvas();
    auto& field = Make("Name", &canvas);
    Rect(field, {0, 0}, {0, 0}, {500, 500}, {800, 400});  // pixels 100..900 × 300..700
    field.AddComponent<engine::UiImage>();
    auto* input_ = field.AddComponent<UiTextField>();
    auto& shown = Make("Text", &field);
    input_->textComponent = engine::Ref<UiText>(shown.AddComponent<UiText>());
    input_->characterLimit = 5;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    input_->onValueChanged.Add([&changes](const std::string& t) { changes.push_back(t); });
    input_->onEndEdit.Add([&ends](const std::string& t) { ends.push_back(t); });

    // Typed before the field is selected. The first recorded change further down is "Bo", so none
    // of this got in.
    input.scripted().Type("ignored").NextFrame();
    Frames(1);
    Click({500, 500});
    EXPECT_TRUE(input_->isFocused());
    // Frame by frame: "Bo"; backspace and "b" give "Bb"; "bbyyy" is cut at the limit of five to
    // "Bbbby"; return ends the editing. The backspace must act before the text typed in the same
    // frame, and each frame reports one change.
    input.scripted().Type("Bo").NextFrame().KeyDown("backspace").Type("b").NextFrame().KeyUp("backspace");
    input.scripted().Type("bbyyy").NextFrame().KeyDown("return").NextFrame();
    Frames(4);
    EXPECT_EQ(input_->text(), "Bbbby");
    EXPECT_EQ(changes, (std::vector<std::string>{"Bo", "Bb", "Bbbby"}));
    EXPECT_FALSE(input_->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Bbbby"}));
    EXPECT_EQ(shown.GetComponent<UiText>()->text, "Bbbby");

    // A press elsewhere ends the editing too.
    Click({500, 500});
    // While the field has the focus, the shown text carries a caret at its end.
    EXPECT_EQ(shown.GetComponent<UiText>()->text, "Bbbby|");
    Click({950, 1900});
    EXPECT_FALSE(input_->isFocused());
    // The second end is reported although nothing was typed this time.
    EXPECT_EQ(ends.size(), 2u);
}

}  // namespace
