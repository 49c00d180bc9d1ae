/*
 * Checks the flag designs in the asset folder and the sprite sheet painted from them. One table is
 * loaded on first use and shared by the tests, which build sheets from it, either painted whole or
 * flag by flag on request, and compare their pixels. An index into the table is also the index of
 * the flag's cell in the sheet. The last test compares the JSON index in the assets with the text
 * generated from the same table, so a change to the designs may require that file to be
 * regenerated.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/core/TextureLibrary.h"
#include "engine/text/FlagSheet.h"
#include "engine/text/FlagTable.h"

namespace engine {
namespace {

// The game's designs, read as the game reads them; a failure shows in the first test.
const FlagTable& Designs() {
    // The function-local static is loaded on the first call and then kept, so references handed
    // out stay valid for later tests.
    static const FlagTable table = FlagTable::Load(AssetFolder(TI_ASSETS_DIR));
    return table;
}

TEST(FlagTable, Has104DistinctCountriesWithTheUsaAndTheDevelopedOnes) {
    std::string error;
    // Loaded a second time to get the error text, which Designs() does not ask for.
    FlagTable::Load(AssetFolder(TI_ASSETS_DIR), &error);
    EXPECT_EQ(error, "");
    const FlagTable& table = Designs();
    const auto& all = table.all();
    // The fallback table of plain flags has this size too, so the count alone does not prove that
    // the designs were read; the empty error above does.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(FlagTable::kPlainCount));
    std::set<std::string> codes;
    std::set<std::string> names;
    for (const FlagDesign& f : all) {
        EXPECT_EQ(f.code.size(), 2u) << f.code;
        EXPECT_FALSE(f.shapes.empty()) << f.code;
        codes.insert(f.code);
        names.insert(f.name);
    }
    // A set drops duplicates, so equal sizes mean that no code or name occurs twice.
    EXPECT_EQ(codes.size(), all.size());
    EXPECT_EQ(names.size(), all.size());
    ASSERT_TRUE(table.IndexOf("US").has_value());
    EXPECT_EQ(all[static_cast<std::size_t>(*table.IndexOf("US"))].name, "United States");
    EXPECT_FALSE(table.IndexOf("XX").has_value());
    const std::vector<int> developed = table.DevelopedIndices();
    for (const char* code : {"US", "CA", "GB", "DE", "FR", "JP", "AU"}) {
        // A code that is not in the table becomes -1, which is no valid index, so the search below
        // fails with the code in its message instead of reading an empty optional.
        const int index = table.IndexOf(code).value_or(-1);
        EXPECT_NE(std::find(developed.begin(), developed.end(), index), developed.end()) << code;
    }
    EXPECT_EQ(std::find(developed.begin(), developed.end(), *table.IndexOf("BR")), developed.end());
}

TEST(FlagSheet, EveryFlagIsItsOwnPicture) {
    const SpriteSheet sheet = FlagSheet::Build(Designs());
    ASSERT_EQ(sheet.cellCount(), Designs().size());
    EXPECT_EQ(sheet.name(), "flags");
    const Image& image = sheet.image();
    const auto& cells = sheet.cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].index, static_cast<int>(i));
        EXPECT_TRUE(cells[i].rect.Inside(image.width, image.height));
        // Starting from j < i compares each pair of cells once and no cell with itself.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(cells[i].rect.Overlaps(cells[j].rect));
    }
    EXPECT_EQ(sheet.FindIndexByCode("US"), Designs().IndexOf("US"));
    EXPECT_EQ(sheet.IndicesWithTag(FlagSheet::kDevelopedTag), Designs().DevelopedIndices());

    // Two flags must differ clearly, not by a shade: mean channel difference over the picture.
    const auto difference = [&](const SpriteCell& a, const SpriteCell& b) {
        Image& pixels = const_cast<Image&>(image);
        long total = 0;
        // Both cells are walked with the size of the first, which relies on the cells being
        // equally large.
        for (int y = 0; y < a.rect.height; ++y) {
            for (int x = 0; x < a.rect.width; ++x) {
                const std::uint8_t* p = pixels.Pixel(a.rect.x + x, a.rect.y + y);
                const std::uint8_t* q = pixels.Pixel(b.rect.x + x, b.rect.y + y);
                // Pixels are four bytes wide; the fourth is left out of the difference.
                for (int c = 0; c < 3; ++c)
                    total += std::abs(int{p[c]} - int{q[c]});
            }
        }
        // The mean runs over pixels and three channels. Two flags that differ by 255 in one
        // channel over a tenth of the area score 255 / 3 / 10 = 8.5 and pass the limit of 6; over
        // a twentieth they score 4.25 and fail.
        return static_cast<double>(total) / (a.rect.width * a.rect.height * 3);
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_GT(difference(cells[i], cells[j]), 6.0)
                << cells[i].code << " looks like " << cells[j].code;
        }
    }
}

// The game's sheet paints a flag when a label first shows it: the same pixels as the full sheet's, its
// neighbours untouched, and the texture library told so the picture is uploaded again.
TEST(FlagSheet, ALazySheetPaintsEachFlagWhenFirstShownAndTellsTheLibrary) {
    const SpriteSheet full = FlagSheet::Build(Designs());
    const SpriteSheet lazy = FlagSheet::BuildLazy(Designs());
    TextureLibrary library;
    lazy.PutInto(library);
    // Taken after PutInto and before the first Reveal, so the later comparison counts just the
    // changes made by revealing.
    const std::uint64_t before = library.Find(FlagSheet::kName)->version;
    const int shown = *Designs().IndexOf("US");
    const auto cellPixels = [](const SpriteSheet& sheet, int index) {
        const SpriteCell& cell = sheet.cells()[static_cast<std::size_t>(index)];
        Image& image = const_cast<Image&>(sheet.image());
        std::vector<std::uint8_t> out;
        for (int y = cell.rect.y; y < cell.rect.y + cell.rect.height; ++y) {
            const std::uint8_t* row = image.Pixel(cell.rect.x, y);
            // Rows are copied one by one because the pixels of other cells can lie between them in
            // the shared image.
            out.insert(out.end(), row, row + cell.rect.width * 4);
        }
        return out;
    };
    const std::vector<std::uint8_t> blank(cellPixels(lazy, shown).size(), 0);
    EXPECT_EQ(cellPixels(lazy, shown), blank);

    lazy.Reveal(shown);
    // Repeating an index and passing one below or one past the valid range must do nothing: of
    // these four calls, one paints, so the version below rises by exactly 1.
    lazy.Reveal(shown);
    lazy.Reveal(-1);
    lazy.Reveal(lazy.cellCount());
    EXPECT_EQ(cellPixels(lazy, shown), cellPixels(full, shown));
    EXPECT_EQ(cellPixels(lazy, shown == 0 ? 1 : 0), blank);
    EXPECT_EQ(library.Find(FlagSheet::kName)->version, before + 1);
    // The same address means that the library shares the sheet's image, so paint added later
    // reaches it without another PutInto.
    EXPECT_EQ(library.Find(FlagSheet::kName)->image.get(), &lazy.image());
}

TEST(FlagSheet, TheAssetIndexMatchesTheTable) {
    std::ifstream file(std::string(TI_ASSETS_DIR) + "/textures/flags.json");
    ASSERT_TRUE(file) << "assets/textures/flags.json is missing";
    std::stringstream text;
    text << file.rdbuf();
    // The texts are compared character by character, so even a difference in spacing or line ends
    // fails.
    EXPECT_EQ(text.str(), FlagSheet::IndexJson(Designs()))
        << "regenerate assets/textures/flags.json from FlagSheet::IndexJson";
    const auto json = nlohmann::json::parse(text.str());
    EXPECT_EQ(json["usaFlagIndex"], *Designs().IndexOf("US"));
    EXPECT_EQ(json["flags"]["US"]["name"], "United States");
    // The flags are keyed by code in a JSON object, where two flags with one code would collapse
    // into one entry and lower this count.
    EXPECT_EQ(json["flags"].size(), 104u);
}

}  // namespace
}  // namespace engine
