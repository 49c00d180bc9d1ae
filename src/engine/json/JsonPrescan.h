#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// One quick pass over a JSON text before it is parsed, for what the parser would only report as an
/// exception without a place, or not at all: numbers beyond the range of a double (1e400) and nesting
/// deeper than the loaders' recursion may go. Finds the JSON pointer of the value at fault; leaves every
/// question of syntax to the parser.
class JsonPrescan {
public:
    /// Far beyond what the object builder allows (256 objects deep), far below what recursion survives.
    static constexpr int kMaxDepth = 1024;

    struct Problem {
        std::string path;  ///< JSON pointer of the value, "" for the top level
        std::string message;
    };

    static std::optional<Problem> Check(std::string_view text);
};

}  // namespace engine
