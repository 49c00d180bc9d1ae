/*
 * Reads and writes the inline sprite tag. Parse moves a TagReader strictly left to right, each
 * step consuming what it accepts, and gives up at the first step that fails. A failed step may
 * leave the cursor partway, so a reader is not reused after a failure. The result holds a view
 * into the input and the count of bytes consumed, which tells the caller where to resume.
 */
#include "engine/text/SpriteTag.h"

#include <cctype>

namespace engine {

namespace {

// Nine digits always fit an int; longer indices are no tag rather than an overflow.
constexpr std::size_t kMaxIndexDigits = 9;

// A cursor over the tag's bytes; every step fails softly so the caller can fall back to plain text.
class TagReader {
public:
    explicit TagReader(std::string_view text) : text_(text) {}

    std::size_t position() const { return position_; }

    void SkipBlanks() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t'))
            ++position_;
    }

    bool Take(char c) {
        if (position_ >= text_.size() || text_[position_] != c)
            return false;
        ++position_;
        return true;
    }

    bool TakeWord(std::string_view word) {
        // The position never passes the end, so this subtraction cannot wrap around.
        if (text_.size() - position_ < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const auto c = static_cast<unsigned char>(text_[position_ + i]);
            // Only the text is lowered, so `word` must be given in lower case.
            if (std::tolower(c) != word[i])
                return false;
        }
        position_ += word.size();
        return true;
    }

    bool TakeEquals() {
        SkipBlanks();
        if (!Take('='))
            return false;
        SkipBlanks();
        return true;
    }

    std::optional<std::string_view> TakeQuotedName() {
        if (!Take('"'))
            return std::nullopt;
        const std::size_t start = position_;
        while (position_ < text_.size() && !IsNameStop(text_[position_]))
            ++position_;
        if (position_ == start || !Take('"'))
            return std::nullopt;
        // The cursor is already past the closing quote, hence the extra 1: for "flags" in quotes,
        // start is 1 and the position 7, giving length 5.
        return text_.substr(start, position_ - start - 1);
    }

    std::optional<int> TakeIndex() {
        const bool quoted = Take('"');
        const std::size_t start = position_;
        int value = 0;
        while (position_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[position_])) != 0) {
            // Checked before the digit is added: 999999999 is accepted, and a tenth digit rejects
            // the tag even if the leading ones are zeros.
            if (position_ - start >= kMaxIndexDigits)
                return std::nullopt;
            value = value * 10 + (text_[position_] - '0');
            ++position_;
        }
        if (position_ == start)
            return std::nullopt;
        // An opening quote demands a closing one.
        if (quoted && !Take('"'))
            return std::nullopt;
        return value;
    }

private:
    // Stopping at angle brackets and newlines keeps a name with a missing quote from swallowing
    // the text after it.
    static bool IsNameStop(char c) { return c == '"' || c == '<' || c == '>' || c == '\n'; }

    std::string_view text_;
    std::size_t position_ = 0;
};

}  // namespace

std::optional<SpriteTag> SpriteTag::Parse(std::string_view text) {
    TagReader reader(text);
    if (!reader.Take('<') || !reader.TakeWord("sprite") || !reader.TakeEquals())
        return std::nullopt;
    const std::optional<std::string_view> sheet = reader.TakeQuotedName();
    if (!sheet)
        return std::nullopt;

    // At least one blank between the sheet's name and the index attribute.
    const std::size_t beforeBlanks = reader.position();
    reader.SkipBlanks();
    // Without this check `"flags"index=7` would pass, since SkipBlanks also accepts no blanks at
    // all.
    if (reader.position() == beforeBlanks)
        return std::nullopt;
    if (!reader.TakeWord("index") || !reader.TakeEquals())
        return std::nullopt;
    const std::optional<int> index = reader.TakeIndex();
    if (!index)
        return std::nullopt;

    reader.SkipBlanks();
    if (!reader.Take('>'))
        return std::nullopt;
    // For `<sprite="flags" index=7>` the position is now 24, the whole tag.
    return SpriteTag{*sheet, *index, reader.position()};
}

// The name goes in unescaped, so Parse reads the tag back only if the name is not empty and holds
// no quote, angle bracket or newline, and the index has one to nine digits and no sign.
std::string SpriteTag::Format(std::string_view sheet, int index) {
    std::string out = "<sprite=\"";
    out += sheet;
    out += "\" index=";
    out += std::to_string(index);
    out += '>';
    return out;
}

}  // namespace engine
