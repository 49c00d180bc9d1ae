/*
 * Turns a locale text into a SystemLanguage value, and such a value into its English name. The
 * locale path cuts off codeset and modifier, lowercases the rest and splits it at the first
 * separator; Chinese is then decided by territory or script, other languages by a search of the
 * code table. Names come straight from a table indexed by the enum value. Both directions fall
 * back to Unknown, and the tables are constant, so no state is shared between calls.
 */
#include "engine/platform/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine::platform {

namespace {

// Indexed by enum value, so the order must match the enum exactly, and Unknown must stay the last
// enumerator because the size is derived from it. An excess name fails to compile, but a forgotten
// one does not: the array is then filled up with empty views at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};

// ISO 639-1 codes (and the older ones some systems still use).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be; hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    const auto index = static_cast<std::size_t>(language);
    // A value outside the enum, even a negative one (huge once cast to size_t), gives "Unknown".
    // The view refers to a string literal, so it stays valid for the whole run.
    return index < kNames.size() ? kNames[index] : kNames.back();
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' instead of '_'.
    const std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    const std::size_t separator = text.find_first_of("_-");
    const std::string language = text.substr(0, separator);
    // Without the check, npos + 1 would wrap to 0 and the whole text would pass for the territory.
    const std::string rest = separator == std::string::npos ? std::string() : text.substr(separator + 1);
    if (language.empty() || language == "c" || language == "posix")
        return SystemLanguage::Unknown;
    // "zh_TW.Big5" arrives here as "zh" and "tw", giving Traditional; "zh-Hant-HK" leaves
    // "hant-hk", which the prefix test catches.
    if (language == "zh") {
        // Traditional script in Taiwan, Hong Kong and Macau, or when the script says so.
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest.starts_with("hant"))
            return SystemLanguage::ChineseTraditional;
        // Also the answer for a bare "zh" and for "zh-Hans-TW", whose rest "hans-tw" matches none
        // of the above.
        return SystemLanguage::ChineseSimplified;
    }
    for (const auto& [code, value] : kCodes) {
        // The table's codes must be lowercase, since the text was lowercased before.
        if (code == language)
            return value;
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine::platform
