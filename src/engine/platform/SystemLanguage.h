#pragma once

#include <string_view>

namespace engine::platform {

/// The device's language, as phone platforms name them.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

/// The language's name in English without spaces: "English", "ChineseSimplified", "Unknown".
std::string_view SystemLanguageName(SystemLanguage language);

/// The language of a POSIX locale text such as "de_DE.UTF-8", "zh_CN", "zh_TW.Big5", "pt-BR" or "en";
/// Unknown for "C", "POSIX", the empty text and languages without a name here.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine::platform
