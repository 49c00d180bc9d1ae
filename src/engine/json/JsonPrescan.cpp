/*
 * Walks the text once, character by character, and keeps a stack of the open objects and arrays so
 * that a problem can be reported with its JSON pointer. `Run` dispatches on the current character.
 * Strings and numbers are consumed whole, so a bracket or comma inside a string never touches the
 * stack. The first problem ends the scan; malformed syntax is passed over without a report.
 */
#include "engine/json/JsonPrescan.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/json/JsonFieldReader.h"

namespace engine {

namespace {

struct Level {
    bool object = false;
    std::size_t index = 0;  // arrays: the element being read
    std::string key;        // objects: the member being read
    bool expectKey = true;  // objects: the next string is a key
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::optional<JsonPrescan::Problem> Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                ReadString();
            } else if (c == '{' || c == '[') {
                // Tested before the push: 1024 levels pass, the bracket opening level 1025 is
                // reported, and `Path()` names the value it would open.
                if (levels_.size() >= static_cast<std::size_t>(JsonPrescan::kMaxDepth))
                    return JsonPrescan::Problem{Path(), "objects nested too deep: more than " +
                                                            std::to_string(JsonPrescan::kMaxDepth) +
                                                            " levels of JSON objects and arrays"};
                Level level;
                level.object = c == '{';
                levels_.push_back(std::move(level));
                ++at_;
            } else if (c == '}' || c == ']') {
                // A closer without an opener is skipped, and its kind is not compared with the
                // opener's.
                if (!levels_.empty())
                    levels_.pop_back();
                ++at_;
            } else if (c == ',') {
                if (!levels_.empty()) {
                    // In `[1,2,1e400]` two commas have raised the index to 2 when the number is
                    // read, so the path is "/2".
                    ++levels_.back().index;
                    levels_.back().expectKey = true;
                }
                ++at_;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                if (auto problem = ReadNumber())
                    return problem;
            } else {
                ++at_;
            }
        }
        return std::nullopt;
    }

private:
    void ReadString() {
        std::string value;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\' && at_ + 1 < text_.size())
                ++at_;  // the escaped character is kept as written: keys are for messages only
            value += text_[at_++];
        }
        // On an unterminated string this steps one past the end, which the `<` in `Run` still
        // stops on.
        ++at_;
        // Only the first string after `{` or a comma is the key; a string value must not overwrite
        // it.
        if (!levels_.empty() && levels_.back().object && levels_.back().expectKey) {
            levels_.back().key = std::move(value);
            levels_.back().expectKey = false;
        }
    }

    std::optional<JsonPrescan::Problem> ReadNumber() {
        // Takes the whole run of number characters without checking its grammar. `strtod` turns
        // 1e400 into infinity, while 1e-400 comes out finite and passes.
        const std::size_t first = at_;
        while (at_ < text_.size() &&
               std::string_view("+-.eE0123456789").find(text_[at_]) != std::string_view::npos)
            ++at_;
        const std::string number(text_.substr(first, at_ - first));
        const double value = std::strtod(number.c_str(), nullptr);
        if (!std::isfinite(value))
            return JsonPrescan::Problem{Path(), "number out of range: " + number};
        return std::nullopt;
    }

    std::string Path() const {
        std::string path;
        // For `[[1,1e400]]` the levels stand at 0 and 1, which gives "/0/1".
        for (const Level& level : levels_) {
            path += '/';
            path += level.object ? JsonFieldReader::PointerToken(level.key) : std::to_string(level.index);
        }
        return path;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::vector<Level> levels_;
};

}  // namespace

std::optional<JsonPrescan::Problem> JsonPrescan::Check(std::string_view text) {
    return Scanner(text).Run();
}

}  // namespace engine
