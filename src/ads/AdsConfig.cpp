/*
 * Turns a plain text of key lines, each followed by a value line, into changes to an AdsConfig
 * record. Apply cuts the text into trimmed lines, looks each up in kKeys and passes the line after
 * a match to the reader that suits the field. A reader returns nothing on bad input, and Apply
 * then leaves the field alone. The lines are views into the caller's text, which must stay alive
 * until Apply returns.
 */
#include "ads/AdsConfig.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace Ads {

namespace {

using engine::platform::DevicePlatform;

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// A final newline still yields a last empty line: "AdsTime\n" becomes "AdsTime" and "". Trimming
// also takes the '\r' of Windows line ends; left in place, it would stop keys from matching.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const auto end = text.find('\n', begin);
        const auto stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back(Trim(text.substr(begin, stop - begin)));
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    return lines;
}

std::optional<long long> ReadInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12x" stops at the 'x' and is refused, as is a value
    // too big for long long.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// Reads "45", "45.5" or "45,5" the same on every device, whatever its number format.
std::optional<float> ReadDecimal(std::string_view text) {
    std::string normal(text);
    if (!normal.empty() && normal.front() == '+')
        normal.erase(0, 1);
    // Only the first comma turns into a point, and only where no point exists: "45,5" reads as
    // 45.5, while "1.234,5" keeps its comma and is refused.
    if (normal.find('.') == std::string::npos) {
        if (const auto comma = normal.find(','); comma != std::string::npos)
            normal[comma] = '.';
    }
    float value = 0.0f;
    const char* first = normal.data();
    const char* last = normal.data() + normal.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    // The fixed format stops "1e3" after the 1, which the end check refuses; from_chars does
    // accept "inf" and "nan", so isfinite turns those away.
    if (normal.empty() || error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

enum class Key { AdsEnabled, AdsTime, Interstitial, Banner, Rewarded };

struct KeyLine {
    std::string_view text;
    Key key;
    DevicePlatform platform;  ///< Other: every platform
};

constexpr KeyLine kKeys[] = {
    {"Ads enabled", Key::AdsEnabled, DevicePlatform::Other},
    {"AdsTime", Key::AdsTime, DevicePlatform::Other},
    {"Interstitial", Key::Interstitial, DevicePlatform::Android},
    {"Banner", Key::Banner, DevicePlatform::Android},
    {"Rewarded Video", Key::Rewarded, DevicePlatform::Android},
    {"Interstitial (iOS)", Key::Interstitial, DevicePlatform::IOS},
    {"Banner (iOS)", Key::Banner, DevicePlatform::IOS},
    {"Rewarded Video (iOS)", Key::Rewarded, DevicePlatform::IOS},
};

const KeyLine* FindKey(std::string_view line) {
    for (const KeyLine& key : kKeys) {
        if (key.text == line)
            return &key;
    }
    return nullptr;
}

}  // namespace

void AdsConfig::Apply(std::string_view text, DevicePlatform platform) {
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const KeyLine* key = FindKey(lines[i]);
        if (key == nullptr || i + 1 >= lines.size())
            continue;
        // The value line is consumed before the platform check; otherwise the value of another
        // platform's key would itself be looked up as a key.
        const std::string_view value = lines[++i];
        if (key->platform != DevicePlatform::Other && key->platform != platform)
            continue;
        switch (key->key) {
            case Key::AdsEnabled:
                // Any integer other than 1 turns ads off; text that is no integer changes nothing.
                if (const auto number = ReadInteger(value))
                    adsEnabled = *number == 1;
                break;
            case Key::AdsTime:
                if (const auto seconds = ReadDecimal(value))
                    adsTime = *seconds;
                break;
            case Key::Interstitial:
                if (!value.empty())
                    interstitialId = std::string(value);
                break;
            case Key::Banner:
                if (!value.empty())
                    bannerId = std::string(value);
                break;
            case Key::Rewarded:
                if (!value.empty())
                    rewardedId = std::string(value);
                break;
        }
    }
}

// A new setting has to be added here and in Apply by hand; the defaulted comparison picks it up by
// itself.
void AdsConfig::Fields(engine::FieldVisitor& v) {
    v.Field("adsEnabled", adsEnabled);
    v.Field("interstitialId", interstitialId);
    v.Field("adsTime", adsTime);
    v.Field("bannerId", bannerId);
    v.Field("rewardedId", rewardedId);
}

}  // namespace Ads
