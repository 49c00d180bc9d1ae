/*
 * Turns a font name into the path of a file that the atlas can load. FindUsable drives the work:
 * it takes the names from Candidates, which resolves families through MatchFamily, then test-loads
 * the files in order until one succeeds. Failure travels as an empty path, so a family without a
 * match and a failed fontconfig call look alike to the caller.
 */
#include "engine/text/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

#include "engine/text/FontAtlas.h"

namespace engine {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

bool IsTrueType(FcPattern* font) {
    FcChar8* format = nullptr;
    return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
           std::string_view(reinterpret_cast<const char*>(format)) == "TrueType";
}

// Copies the path out, because the string belongs to the pattern and goes away with it.
std::string FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(file);
}

}  // namespace

// A family that is not installed can still yield a path, since fontconfig sorts by closeness
// instead of demanding the name.
std::string FontLookup::MatchFamily(std::string_view family) {
    // fontconfig's own state is not safe to share between threads that set it up at once.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    if (FcInit() == FcFalse)
        return {};
    // FcNameParse needs a terminated string, which a string_view does not promise.
    const std::string name(family);
    std::unique_ptr<FcPattern, PatternDeleter> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    if (!pattern)
        return {};
    // Both substitutions must come before the sort, which compares fonts against the aliases and
    // defaults they fill in.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Sorted by closeness; the first TrueType one wins, since the atlas reads no other outlines.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result));
    if (!fonts)
        return {};
    for (int i = 0; i < fonts->nfont; ++i) {
        if (IsTrueType(fonts->fonts[i])) {
            std::string file = FileOf(fonts->fonts[i]);
            if (!file.empty())
                return file;
        }
    }
    return {};
}

std::vector<FontLookup::Candidate> FontLookup::Candidates(std::string_view requested) {
    std::vector<Candidate> candidates;
    const auto add = [&candidates](std::string_view name) {
        const std::string asked(name);
        candidates.push_back({asked, asked.find('/') != std::string::npos ? asked : MatchFamily(asked)});
    };
    if (!requested.empty()) {
        add(requested);
        return candidates;
    }
    for (std::string_view family : kDefaultFamilies)
        add(family);
    return candidates;
}

// On success `outTried` keeps the earlier failures: if the first default fails and the second
// loads, it names the first.
std::string FontLookup::FindUsable(std::string_view requested, std::string& outTried) {
    outTried.clear();
    for (const Candidate& candidate : Candidates(requested)) {
        std::string why = "no such font";
        if (!candidate.file.empty()) {
            // Loading is only a test here; the atlas is not kept.
            if (FontAtlas::Load(candidate.file, &why))
                return candidate.file;
        }
        if (!outTried.empty())
            outTried += ", ";
        outTried += "\"" + candidate.asked + "\" (" + why + ")";
    }
    return {};
}

}  // namespace engine
