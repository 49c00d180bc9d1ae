#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Finds the font file to draw text with through fontconfig, as the desktop does, so the game needs no
/// path of any one distribution. A name with a '/' is a file taken as it stands; any other is a family
/// ("DejaVu Sans", "Noto Sans:bold") matched against the TrueType fonts fontconfig knows.
class FontLookup {
public:
    /// Tried in turn when nobody names a font.
    static constexpr std::string_view kDefaultFamilies[] = {"DejaVu Sans", "sans-serif"};

    struct Candidate {
        std::string asked;  ///< the name as given or as the default list has it
        std::string file;   ///< empty when fontconfig matched nothing
    };

    /// The files to try for `requested`, best first: that font alone when named, else the default families.
    static std::vector<Candidate> Candidates(std::string_view requested);
    /// The file fontconfig matches to `family` among the TrueType fonts; empty when there is none.
    static std::string MatchFamily(std::string_view family);
    /// The first candidate that loads as a font; empty, with `outTried` saying what was tried and why each
    /// failed ("\"DejaVu Sans\" (no such font), ..."), when none does.
    static std::string FindUsable(std::string_view requested, std::string& outTried);
};

}  // namespace engine
