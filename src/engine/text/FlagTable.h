#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/text/FlagDesign.h"

namespace engine {

/// The flags of the flag sprite sheet: 104 countries, the picture index of each being its position here.
/// The order is part of the data scenes rely on (they name flags by index): append, never reorder.
class FlagTable {
public:
    static constexpr int kCount = 104;
    static constexpr std::string_view kUsaCode = "US";

    static const std::vector<FlagDesign>& All();
    /// The index of the flag of the country with this code, or none.
    static std::optional<int> IndexOf(std::string_view code);
    /// The indices of the developed countries' flags, ascending.
    static std::vector<int> DevelopedIndices();
};

}  // namespace engine
