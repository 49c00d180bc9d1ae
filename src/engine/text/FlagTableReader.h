#pragma once

#include <string>
#include <string_view>

#include "engine/text/FlagTable.h"

namespace engine {

/// Reads flag designs from JSON. The file holds `{"flags": [...]}`, one entry per flag in index order:
///
///     {"code": "JP", "name": "Japan", "developed": true, "shapes": [
///       {"shape": "rect", "color": "#FFFFFF", "from": [0, 0], "to": [1, 1]},
///       {"shape": "disc", "color": "#BC002D", "radius": 0.3}]}
///
/// Shapes are painted in order, each over the ones before. Positions are fractions of the flag's width
/// (x) and height (y) from its top-left corner; radii and half-widths are fractions of its height.
/// - "horizontal", "vertical": stripes, "colors" and optional relative "weights" (one per colour).
/// - "rect": "color", corners "from" and "to".
/// - "cross": "color", "halfWidth", optional "center" (default [0.5, 0.5]).
/// - "saltire": "color", "halfWidth" (the two diagonals).
/// - "band": "color", "halfWidth", "rising" (true: bottom-left to top-right; false: the other diagonal).
/// - "disc": "color", "radius", optional "center".
/// - "star": "color", "radius", optional "center", "points" (default 5) and "inner" (the inner radius as
///   a fraction of the outer one, default 0.382).
/// - "polygon": "color", "corners" (three or more points).
/// Colours are "#RRGGBB". Unknown keys, wrong types, missing keys and repeated codes are errors.
class FlagTableReader {
public:
    /// Fills `out` from `json`; on failure leaves it untouched and puts in `outError` what is wrong and
    /// where ("flags[3].shapes[1].color: ...").
    static bool Read(std::string_view json, FlagTable& out, std::string* outError = nullptr);
};

}  // namespace engine
