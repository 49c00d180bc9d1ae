#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/FlagDesign.h"

namespace engine {

class AssetFolder;

/// The flags of the flag sprite sheet, the picture index of each being its position in the list. The
/// designs are data: the asset resources/Flags.json (its format: `FlagTableReader`). Scenes name flags
/// by index, so the order is part of the data: append, never reorder.
class FlagTable {
public:
    static constexpr std::string_view kResourceName = "Flags";
    /// How many plain flags stand in when the designs cannot be read: as many as the game's sheet holds,
    /// so that every index a scene names still shows a picture.
    static constexpr int kPlainCount = 104;
    /// The colour of a plain flag.
    static constexpr std::uint32_t kPlainColor = 0xC8C8C8;
    static constexpr std::string_view kUsaCode = "US";

    FlagTable() = default;
    explicit FlagTable(std::vector<FlagDesign> flags) : flags_(std::move(flags)) {}

    /// The designs of `assets`' resources/Flags.json. When the file is missing or malformed: `kPlainCount`
    /// plain flags without codes, and `outError` says why, naming the file.
    static FlagTable Load(const AssetFolder& assets, std::string* outError = nullptr);
    /// `count` flags of one plain colour, without codes or names.
    static FlagTable Plain(int count);

    const std::vector<FlagDesign>& all() const { return flags_; }
    int size() const { return static_cast<int>(flags_.size()); }
    /// The index of the flag of the country with this code, or none.
    std::optional<int> IndexOf(std::string_view code) const;
    /// The indices of the developed countries' flags, ascending.
    std::vector<int> DevelopedIndices() const;

private:
    std::vector<FlagDesign> flags_;
};

}  // namespace engine
