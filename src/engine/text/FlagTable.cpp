/*
 * Loads the flag table from the assets, falls back to a table of plain single-colour flags when
 * that fails, and answers lookups by scanning the flags in table order.
 */
#include "engine/text/FlagTable.h"

#include <algorithm>

#include "engine/assets/AssetFolder.h"
#include "engine/text/FlagTableReader.h"

namespace engine {

FlagTable FlagTable::Load(const AssetFolder& assets, std::string* outError) {
    std::string text;
    std::string error;
    // `outError` is written only on failure, so a caller can tell the fallback from a loaded table
    // by it.
    if (!assets.Read("resources", kResourceName, false, text, error)) {
        if (outError)
            *outError = error;
        return Plain(kPlainCount);
    }
    FlagTable table;
    if (!FlagTableReader::Read(text, table, &error)) {
        if (outError)
            *outError = assets.DisplayPath("resources", kResourceName) + ": " + error;
        return Plain(kPlainCount);
    }
    return table;
}

FlagTable FlagTable::Plain(int count) {
    // A negative count gives an empty table; converted directly it would become an enormous size.
    std::vector<FlagDesign> flags(static_cast<std::size_t>(std::max(count, 0)));
    for (FlagDesign& flag : flags)
        flag.shapes.push_back(FlagShape::Box(kPlainColor, 0, 0, 1, 1));
    return FlagTable(std::move(flags));
}

std::optional<int> FlagTable::IndexOf(std::string_view code) const {
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        // An empty code never matches, so flags without a code cannot be found. With duplicates
        // the first one wins.
        if (!code.empty() && flags_[i].code == code)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<int> FlagTable::DevelopedIndices() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        if (flags_[i].developed)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

}  // namespace engine
