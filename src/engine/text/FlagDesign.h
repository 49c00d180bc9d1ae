#pragma once

#include <string>
#include <vector>

#include "engine/text/FlagShape.h"

namespace engine {

/// A country's flag as simple layers, for the flag sprite sheet.
struct FlagDesign {
    /// ISO 3166-1 alpha-2 ("US").
    std::string code;
    std::string name;
    /// One of the developed economies that scenes single out.
    bool developed = false;
    std::vector<FlagShape> shapes;
};

}  // namespace engine
