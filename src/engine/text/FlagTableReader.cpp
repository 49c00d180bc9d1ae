/*
 * Turns JSON text into a `FlagTable` by descending through it: `Read` parses the text, `ReadFlags`
 * walks the list, and `ReadFlag` and `ReadShape` handle one object each with the help of small
 * value readers. The path of a value travels down with it, so a failure deep inside can name its
 * spot; it is thrown as `BadDesign` and becomes a `false` return in `Read`. `ObjectReader`
 * remembers which keys were asked for, so `RejectOthers` has to come after the last lookup on an
 * object. The caller's table is assigned only once the whole document has been accepted.
 */
#include "engine/text/FlagTableReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

// Far above what a flag needs, low enough that hostile data cannot make painting slow.
constexpr std::size_t kMaxFlags = 1024;
constexpr std::size_t kMaxShapes = 256;
// Bounds stripe colours, weights and polygon corners alike, since all three go through `ReadList`.
constexpr std::size_t kMaxListLength = 64;
constexpr int kMinStarPoints = 3;
constexpr int kMaxStarPoints = 64;

// Serves only the message for an unknown shape. The choice itself is made by the if chain in
// `ReadShape`, so a new shape needs an entry in both places.
constexpr std::array kShapeNames = {"horizontal", "vertical", "rect", "cross",  "saltire",
                                    "band",       "disc",     "star", "polygon"};

// Thrown with the path of the offending value; caught once, in `Read`.
struct BadDesign {
    std::string message;
};

// An empty path stands for the root object, whose messages carry no prefix. Because this never
// returns, callers go on to use a value right after the check that would have failed.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw BadDesign{path.empty() ? what : path + ": " + what};
}

/// One JSON object whose keys are taken one by one; keys nobody asked for are errors.
class ObjectReader {
public:
    // Only a reference to the JSON is kept, so the parsed document must outlive the reader.
    // Refusing non-objects here lets the lookups below assume an object.
    ObjectReader(const Json& value, std::string path) : value_(value), path_(std::move(path)) {
        if (!value_.is_object())
            Fail(path_, "expected an object");
    }

    // The key counts as taken even when it is absent, which does no harm because `RejectOthers`
    // looks only at keys that are present. A key holding null is found, not treated as missing, so
    // `"points": null` fails its type check instead of giving the default.
    const Json* Optional(std::string_view key) {
        taken_.emplace(key);
        const auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }
    const Json& Required(std::string_view key) {
        const Json* found = Optional(key);
        if (found == nullptr)
            Fail(path_, "missing \"" + std::string(key) + "\"");
        return *found;
    }
    // Inside "flags[3].shapes[1]" the key "color" gives "flags[3].shapes[1].color"; at the root
    // the key stands alone, without a leading dot.
    std::string PathOf(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // Judges by the keys asked for so far. A "radius" on a rect is reported as unknown because the
    // rect branch never asks for it.
    void RejectOthers() const {
        for (const auto& [key, value] : value_.items()) {
            if (!taken_.contains(key))
                Fail(path_, "unknown key \"" + key + "\"");
        }
    }

private:
    const Json& value_;
    std::string path_;
    std::set<std::string, std::less<>> taken_;
};

float ReadNumber(const Json& value, const std::string& path) {
    if (!value.is_number())
        Fail(path, "expected a number");
    const double number = value.get<double>();
    // Tested as a double, before narrowing: converting a value beyond float's range is undefined
    // behaviour. 1e39 is refused here, although it is a valid double.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        Fail(path, "the number is out of range");
    return static_cast<float>(number);
}

Vec2 ReadPoint(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 2)
        Fail(path, "expected a point [x, y]");
    return {ReadNumber(value[0], path + "[0]"), ReadNumber(value[1], path + "[1]")};
}

std::uint32_t ReadColor(const Json& value, const std::string& path) {
    // Null when the value is not a string, which the condition below tests before it looks at the
    // characters.
    const std::string* text = value.get_ptr<const std::string*>();
    std::uint32_t color = 0;
    // Seven characters leave exactly six digits, which cannot overflow 32 bits. Parsing has to
    // stop at the very end of the text: "#BC002D" gives 0xBC002D, while "#12345G" stops at the G
    // and fails.
    if (text == nullptr || text->size() != 7 || (*text)[0] != '#' ||
        std::from_chars(text->data() + 1, text->data() + text->size(), color, 16).ptr !=
            text->data() + text->size())
        Fail(path, "expected a colour \"#RRGGBB\"");
    return color;
}

// A list of one to `kMaxListLength` items (at least `minimum`), each read by `item`.
template <class T, class ItemReader>
std::vector<T> ReadList(const Json& value, const std::string& path, std::size_t minimum, ItemReader item) {
    if (!value.is_array() || value.size() < minimum || value.size() > kMaxListLength)
        Fail(path, "expected a list of " + std::to_string(minimum) + " to " + std::to_string(kMaxListLength) +
                       " items");
    std::vector<T> out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(item(value[i], path + "[" + std::to_string(i) + "]"));
    return out;
}

std::uint32_t Color(ObjectReader& shape) {
    return ReadColor(shape.Required("color"), shape.PathOf("color"));
}
float Number(ObjectReader& shape, std::string_view key) {
    return ReadNumber(shape.Required(key), shape.PathOf(key));
}
// The fallback covers only an absent key; a value of the wrong type is still an error.
float NumberOr(ObjectReader& shape, std::string_view key, float fallback) {
    const Json* value = shape.Optional(key);
    return value ? ReadNumber(*value, shape.PathOf(key)) : fallback;
}
Vec2 Point(ObjectReader& shape, std::string_view key) {
    return ReadPoint(shape.Required(key), shape.PathOf(key));
}
Vec2 CenterOf(ObjectReader& shape) {
    const Json* value = shape.Optional("center");
    return value ? ReadPoint(*value, shape.PathOf("center")) : Vec2{0.5f, 0.5f};
}

FlagShape ReadStripes(ObjectReader& shape, bool horizontal) {
    std::vector<std::uint32_t> colors =
        ReadList<std::uint32_t>(shape.Required("colors"), shape.PathOf("colors"), 1, ReadColor);
    // Stays empty when the file gives no weights, and is handed on that way.
    std::vector<float> weights;
    if (const Json* value = shape.Optional("weights")) {
        weights = ReadList<float>(*value, shape.PathOf("weights"), 1, ReadNumber);
        // Weights pair with colours by position, so three colours with two weights are refused
        // rather than filled up.
        if (weights.size() != colors.size())
            Fail(shape.PathOf("weights"), "expected one weight per colour");
        if (std::ranges::any_of(weights, [](float w) { return w < 0.0f; }))
            Fail(shape.PathOf("weights"), "weights cannot be negative");
    }
    return horizontal ? FlagShape::Horizontal(std::move(colors), std::move(weights))
                      : FlagShape::Vertical(std::move(colors), std::move(weights));
}

FlagShape ReadStar(ObjectReader& shape) {
    const std::uint32_t color = Color(shape);
    const Vec2 center = CenterOf(shape);
    const float radius = Number(shape, "radius");
    int points = 5;
    if (const Json* value = shape.Optional("points")) {
        // The range is tested on the JSON value, before `get<int>` narrows it, so 10000000000 is
        // refused instead of being cut down to some other number. A value written as 5.0 is not an
        // integer to the parser and fails too.
        if (!value->is_number_integer() || *value < kMinStarPoints || *value > kMaxStarPoints)
            Fail(shape.PathOf("points"), "expected a whole number from " + std::to_string(kMinStarPoints) +
                                             " to " + std::to_string(kMaxStarPoints));
        points = value->get<int>();
    }
    return FlagShape::StarAt(color, center, radius, points, NumberOr(shape, "inner", 0.382f));
}

// Each branch asks for exactly the keys its shape knows, which is what gives the final
// `RejectOthers` its meaning.
FlagShape ReadShape(const Json& value, const std::string& path) {
    ObjectReader shape(value, path);
    const Json& kind = shape.Required("shape");
    const std::string* name = kind.get_ptr<const std::string*>();
    FlagShape out;
    if (name == nullptr) {
        Fail(shape.PathOf("shape"), "expected the name of a shape");
    } else if (*name == "horizontal" || *name == "vertical") {
        out = ReadStripes(shape, *name == "horizontal");
    } else if (*name == "rect") {
        // The values go into locals first because C++ leaves the evaluation order of function
        // arguments open. This way a shape with several mistakes reports the same one each time,
        // the colour before the corners.
        const std::uint32_t color = Color(shape);
        const Vec2 from = Point(shape, "from");
        const Vec2 to = Point(shape, "to");
        out = FlagShape::Box(color, from.x, from.y, to.x, to.y);
    } else if (*name == "cross") {
        const std::uint32_t color = Color(shape);
        const Vec2 center = CenterOf(shape);
        out = FlagShape::CrossAt(color, center, Number(shape, "halfWidth"));
    } else if (*name == "saltire") {
        const std::uint32_t color = Color(shape);
        out = FlagShape::DiagonalCross(color, Number(shape, "halfWidth"));
    } else if (*name == "band") {
        const std::uint32_t color = Color(shape);
        const float halfWidth = Number(shape, "halfWidth");
        // Required, unlike the centre of other shapes: there is no default diagonal.
        const Json& rising = shape.Required("rising");
        if (!rising.is_boolean())
            Fail(shape.PathOf("rising"), "expected true or false");
        out = FlagShape::DiagonalBand(color, halfWidth, rising.get<bool>());
    } else if (*name == "disc") {
        const std::uint32_t color = Color(shape);
        const Vec2 center = CenterOf(shape);
        out = FlagShape::Circle(color, center, Number(shape, "radius"));
    } else if (*name == "star") {
        out = ReadStar(shape);
    } else if (*name == "polygon") {
        const std::uint32_t color = Color(shape);
        out = FlagShape::Poly(
            color, ReadList<Vec2>(shape.Required("corners"), shape.PathOf("corners"), 3, ReadPoint));
    } else {
        std::string known;
        for (const char* k : kShapeNames)
            known += std::string(known.empty() ? "" : ", ") + k;
        Fail(shape.PathOf("shape"), "unknown shape \"" + *name + "\" (" + known + ")");
    }
    // Only now has the branch asked for all its keys; any earlier, valid ones would be refused. An
    // "inner" on a disc is caught here.
    shape.RejectOthers();
    return out;
}

// Empty texts are refused as well, so a flag read from a file has a code and a name, unlike those
// of `FlagTable::Plain`.
std::string ReadText(ObjectReader& flag, std::string_view key) {
    const Json& value = flag.Required(key);
    const std::string* text = value.get_ptr<const std::string*>();
    if (text == nullptr || text->empty())
        Fail(flag.PathOf(key), "expected a text");
    return *text;
}

FlagDesign ReadFlag(const Json& value, const std::string& path) {
    ObjectReader flag(value, path);
    FlagDesign out;
    out.code = ReadText(flag, "code");
    out.name = ReadText(flag, "name");
    // Without the key, `developed` keeps the value a new `FlagDesign` starts with.
    if (const Json* developed = flag.Optional("developed")) {
        if (!developed->is_boolean())
            Fail(flag.PathOf("developed"), "expected true or false");
        out.developed = developed->get<bool>();
    }
    const Json& shapes = flag.Required("shapes");
    if (!shapes.is_array() || shapes.empty() || shapes.size() > kMaxShapes)
        Fail(flag.PathOf("shapes"), "expected a list of 1 to " + std::to_string(kMaxShapes) + " shapes");
    for (std::size_t i = 0; i < shapes.size(); ++i)
        out.shapes.push_back(ReadShape(shapes[i], flag.PathOf("shapes") + "[" + std::to_string(i) + "]"));
    flag.RejectOthers();
    return out;
}

std::vector<FlagDesign> ReadFlags(const Json& root) {
    ObjectReader file(root, "");
    const Json& flags = file.Required("flags");
    if (!flags.is_array() || flags.empty() || flags.size() > kMaxFlags)
        Fail("flags", "expected a list of 1 to " + std::to_string(kMaxFlags) + " flags");
    // Done before the entries are read, so a stray key at the top level is reported ahead of any
    // mistake inside a flag.
    file.RejectOthers();
    std::vector<FlagDesign> out;
    std::set<std::string, std::less<>> codes;
    // Entries are appended in file order and none is skipped, which keeps a flag's index equal to
    // its position in the list.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string path = "flags[" + std::to_string(i) + "]";
        out.push_back(ReadFlag(flags[i], path));
        // The later flag gets the blame: if entries 0 and 4 both say "JP", the message starts with
        // "flags[4].code". The comparison is exact, so codes that differ only in case count as
        // different.
        if (!codes.insert(out.back().code).second)
            Fail(path + ".code", "\"" + out.back().code + "\" is already the code of another flag");
    }
    return out;
}

}  // namespace

bool FlagTableReader::Read(std::string_view json, FlagTable& out, std::string* outError) {
    // The last argument turns parser exceptions off; broken text yields a discarded value, tested
    // next. `root` has to live until `ReadFlags` returns, as the readers refer into it.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        if (outError)
            *outError = "not valid JSON";
        return false;
    }
    try {
        // `ReadFlags` finishes before the assignment starts, so a `BadDesign` thrown on the way
        // leaves `out` as it was.
        out = FlagTable(ReadFlags(root));
        return true;
    } catch (const BadDesign& bad) {
        if (outError)
            *outError = bad.message;
        return false;
    }
}

}  // namespace engine
