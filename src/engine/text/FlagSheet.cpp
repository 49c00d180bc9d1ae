/*
 * Lays the flags of a table out on a grid and hands the sheet a callback that paints one cell at a
 * time. `BuildLazy` does all the layout, and `Build` adds only the painting of every cell. A
 * cell's index is its flag's position in the table, and the callback, the grid position and the
 * JSON index all depend on that match.
 */
#include "engine/text/FlagSheet.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/text/FlagPainter.h"

namespace engine {

namespace {

/// Paints the flag of `cell` and repeats its edge pixels into the padding, so a filtered edge keeps the
/// flag's colour.
void PaintFlag(const FlagDesign& flag, const SpriteCell& cell, Image& image) {
    const int x = cell.rect.x;
    const int y = cell.rect.y;
    const int w = FlagSheet::kCellWidth;
    const int h = FlagSheet::kCellHeight;
    const int pad = FlagSheet::kCellPadding;
    FlagPainter::Paint(flag, image, x, y, w, h);
    // Runs after the flag is painted, since it copies finished pixels. Each padding pixel takes
    // the nearest pixel inside the flag, so the corners of the border repeat the flag's corner
    // pixels. It reads only from inside the flag, never from padding it has already written.
    for (int py = y - pad; py < y + h + pad; ++py) {
        for (int px = x - pad; px < x + w + pad; ++px) {
            const int sx = std::clamp(px, x, x + w - 1);
            const int sy = std::clamp(py, y, y + h - 1);
            if (sx == px && sy == py)
                continue;
            const std::uint8_t* from = image.Pixel(sx, sy);
            std::uint8_t* to = image.Pixel(px, py);
            std::copy(from, from + 4, to);
        }
    }
}

}  // namespace

SpriteSheet FlagSheet::Build(FlagTable flags) {
    SpriteSheet sheet = BuildLazy(std::move(flags));
    sheet.RevealAll();
    return sheet;
}

SpriteSheet FlagSheet::BuildLazy(FlagTable table) {
    // The painter keeps the designs for the cells it paints later.
    const auto designs = std::make_shared<const FlagTable>(std::move(table));
    const std::vector<FlagDesign>& flags = designs->all();
    const int count = static_cast<int>(flags.size());
    // Rounds up so a partly filled last row still gets space: 27 flags in 13 columns need 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    const int slotW = kCellWidth + 2 * kCellPadding;
    const int slotH = kCellHeight + 2 * kCellPadding;

    Image image;
    image.width = kColumns * slotW;
    image.height = rows * slotH;
    // Every pixel starts as transparent black and stays so until its cell is painted.
    image.rgba.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);

    std::vector<SpriteCell> cells;
    cells.reserve(flags.size());
    const float invW = 1.0f / static_cast<float>(image.width);
    const float invH = 1.0f / static_cast<float>(image.height);
    for (int i = 0; i < count; ++i) {
        const FlagDesign& flag = flags[static_cast<std::size_t>(i)];
        // Slots are 76 by 52 pixels with padding, so flag 14 sits in column 1, row 1, at x = 78, y
        // = 54.
        const int x = (i % kColumns) * slotW + kCellPadding;
        const int y = (i / kColumns) * slotH + kCellPadding;
        SpriteCell cell;
        cell.index = i;
        cell.code = flag.code;
        cell.name = flag.name;
        if (flag.developed)
            cell.tags.emplace_back(kDevelopedTag);
        cell.rect = PixelRect{x, y, kCellWidth, kCellHeight};
        // Covers the flag without its padding, which only filtering at the edge reaches.
        cell.uv =
            UvRect{static_cast<float>(x) * invW, static_cast<float>(y) * invH,
                   static_cast<float>(x + kCellWidth) * invW, static_cast<float>(y + kCellHeight) * invH};
        cells.push_back(std::move(cell));
    }
    // The callback holds its own share of the designs, so they outlive this function for as long
    // as the sheet may still paint.
    return SpriteSheet(std::string(kName), std::move(image), std::move(cells), true,
                       [designs](const SpriteCell& cell, Image& target) {
                           PaintFlag(designs->all()[static_cast<std::size_t>(cell.index)], cell, target);
                       });
}

std::string FlagSheet::IndexJson(const FlagTable& table) {
    const std::vector<FlagDesign>& flags = table.all();
    // The ordered variant keeps keys in insertion order, so flags appear in table order.
    nlohmann::ordered_json out;
    out["sheet"] = kName;
    out["count"] = flags.size();
    out["usaFlagIndex"] = table.IndexOf(FlagTable::kUsaCode).value_or(-1);
    out["developedCountriesFlagIndices"] = table.DevelopedIndices();
    // Starting as an object makes an empty table give {} instead of null.
    nlohmann::ordered_json byCode = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Flags with the same code share one entry and the last one wins, though the count
        // includes them all.
        byCode[flags[i].code] = {{"index", i}, {"name", flags[i].name}, {"developed", flags[i].developed}};
    }
    out["flags"] = std::move(byCode);
    return out.dump(2) + "\n";
}

}  // namespace engine
