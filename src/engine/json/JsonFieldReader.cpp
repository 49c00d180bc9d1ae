/*
 * Turns a tree of JSON values into typed fields while a visitor's calls walk the same structure. A
 * stack of frames mirrors the open records, lists and elements: each field call looks its name up
 * in the top frame, converts the value and stores it only when the conversion succeeds. Every name
 * asked for is remembered in its frame, so that a strict reader can report leftover keys when the
 * record closes or in `Finish`. Problems go through `Fail`, which either sets the one error that
 * stops further lookups or adds to a list and lets reading go on. Begin and End calls must be
 * paired, because they push and pop the shared stack.
 */
#include "engine/json/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json/JsonPrescan.h"

namespace engine {

using nlohmann::json;

namespace {

// Takes both letter cases; -1 marks a character that is no hex digit, so callers must test before
// combining digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA" as RGBA 0..1.
bool ParseHexColour(std::string_view text, Vec4& out) {
    // Length 7 or 9 means one '#' and whole pairs of digits, which is why reading `text[i + 1]`
    // below stays in range.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha stays 1 when the text has only three pairs.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0/255 = 0, with alpha 1.
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// All or nothing: elements gather in `result`, so [1, 2, "x"] leaves `out` as it was. The length
// must be exactly N; longer arrays are not cut.
template <int N, class V>
bool ToFloats(const json& v, V& out) {
    if (!v.is_array() || v.size() != N)
        return false;
    V result{};
    for (int i = 0; i < N; ++i) {
        if (!JsonFieldReader::ToFloat(v[static_cast<std::size_t>(i)], result[i]))
            return false;
    }
    out = result;
    return true;
}

// A string is judged only as a hex colour and anything else only as four numbers, so an array of
// three numbers is refused here although the text form may omit alpha.
bool ToColour(const json& v, Vec4& out) {
    if (v.is_string())
        return ParseHexColour(v.get_ref<const std::string&>(), out);
    return ToFloats<4>(v, out);
}

// Only true and false count; 0 and 1 are not taken as booleans.
bool ToBool(const json& v, bool& out) {
    if (!v.is_boolean())
        return false;
    out = v.get<bool>();
    return true;
}

bool ToString(const json& v, std::string& out) {
    if (!v.is_string())
        return false;
    out = v.get<std::string>();
    return true;
}

using Vec4Convert = bool (*)(const json&, Vec4&);

// Picks the converter once per call, so single colours and lists of them follow the same
// `colourText` setting. Without it a string fails like any other wrong type.
Vec4Convert ToVec4(bool colourText) {
    return colourText ? ToColour : ToFloats<4, Vec4>;
}

// For the names A and B this gives: expected one of "A", "B" (or 0..1). The numbers are listed
// because `Enum` takes an index too.
std::string OneOf(std::span<const std::string_view> names) {
    std::string expected = "expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            expected += ", ";
        expected += "\"" + std::string(names[i]) + "\"";
    }
    // The test for an empty list keeps the unsigned `size() - 1` from wrapping round to a huge
    // number.
    expected += " (or 0.." + std::to_string(names.empty() ? 0 : names.size() - 1) + ")";
    return expected;
}

}  // namespace

// Keeps a pointer to `object`, not a copy, so the JSON must outlive the reader. The file name is
// copied.
JsonFieldReader::JsonFieldReader(const json& object, std::string path, std::string_view file,
                                 JsonReferenceSink* references, Object* self,
                                 std::initializer_list<std::string_view> reserved, JsonStrictness strictness)
    : file_(file), references_(references), self_(self), strictness_(strictness) {
    Frame top{&object, std::move(path), {}};
    // Reserved keys count as claimed from the start, so `CheckClaimed` does not report them as
    // unknown.
    for (std::string_view key : reserved)
        top.claimed.emplace_back(key);
    frames_.push_back(std::move(top));
    // `path` has been moved away by now, so the message takes it from the frame. The frame stays
    // even for a non-object; `Take` then finds nothing in it.
    if (!object.is_object())
        Fail(frames_.back().path, "expected an object");
}

// Looks only at the bottom frame, since nested records are checked as they end. After an error the
// check is skipped. A lenient reader gets true here even with mismatches, because those never set
// `error_`.
bool JsonFieldReader::Finish() {
    if (ok() && !frames_.empty())
        CheckClaimed(frames_.front());
    return ok();
}

std::string JsonFieldReader::FormatError(std::string_view file, std::string_view path,
                                         std::string_view message) {
    std::string out(file);
    out += ": ";
    out += path.empty() ? std::string_view("(top level)") : path;
    out += ": ";
    out += message;
    return out;
}

// Works in a single pass, so the '~' of an escape is not escaped again: "a/b~c" becomes "a~1b~0c".
std::string JsonFieldReader::PointerToken(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// `out` is assigned only when parsing succeeds, and `outError` only when it fails.
bool JsonFieldReader::Parse(std::string_view text, std::string_view file, json& out, std::string& outError) {
    // Range and depth first: the parser reports the former without a place, and the loaders recurse.
    if (const auto problem = JsonPrescan::Check(text)) {
        outError = FormatError(file, problem->path, problem->message);
        return false;
    }
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix: the file and position say enough.
        std::string what = e.what();
        // Erases only when the text starts with the library's tag, so a "] " elsewhere in a
        // message does no harm.
        if (const auto close = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        outError = std::string(file) + ": malformed JSON: " + what;
        return false;
    }
}

// Accepts integers as well as fractions. The range is tested as a double before narrowing, because
// a value such as 1e39 does not fit a float.
bool JsonFieldReader::ToFloat(const json& v, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// Goes by the value and not by how it is stored. `out` is untouched on failure.
bool JsonFieldReader::ToInt(const json& v, int& out) {
    if (!v.is_number())
        return false;
    if (v.is_number_integer()) {
        // Unsigned values are compared as unsigned: read as signed, one above the int64 range
        // could turn negative and slip past the limit.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return false;
            out = static_cast<int>(u);
            return true;
        }
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(i);
        return true;
    }
    // 3.0 is an integer written by a tool that only knows doubles; 3.5 is not.
    const double d = v.get<double>();
    // The range test must come before the cast, since converting an out-of-range double to int is
    // undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}

bool JsonFieldReader::ToVec3(const json& v, Vec3& out) {
    return ToFloats<3>(v, out);
}

// Key "b" under parent "a" is "a/b" in asset wording, where parents themselves start with "/", and
// "a.b" in web wording. At the top, where the parent is empty, the web form has no leading dot.
std::string JsonFieldReader::MemberPath(const std::string& parent, std::string_view key) const {
    if (strictness_.wording == JsonWording::AssetFile)
        return parent + "/" + PointerToken(key);
    return parent.empty() ? std::string(key) : parent + "." + std::string(key);
}

// Element 2 of "/items" is "/items/2" in asset wording; in web wording element 2 of "items" is
// "items[2]".
std::string JsonFieldReader::ElementPath(const std::string& parent, std::size_t index) const {
    if (strictness_.wording == JsonWording::AssetFile)
        return parent + "/" + std::to_string(index);
    return parent + "[" + std::to_string(index) + "]";
}

std::string_view JsonFieldReader::Say(const Words& words) const {
    return strictness_.wording == JsonWording::AssetFile ? words.assetFile : words.webRecord;
}

// A strict reader keeps the first error and ignores later ones, so follow-up problems cannot hide
// the cause. A lenient one collects them all, without the file name, and `ok()` stays true.
void JsonFieldReader::Fail(std::string_view path, std::string_view message) {
    if (!strictness_.strict)
        mismatches_.push_back(std::string(path) + ": " + std::string(message));
    else if (error_.empty())
        error_ = FormatError(file_, path, message);
}

// Gateway for all lookups. Null means "leave the field alone", and `outPath` is then not set. The
// result points into the caller's JSON.
const json* JsonFieldReader::Take(std::string_view name, std::string& outPath) {
    if (!ok() || frames_.empty())
        return nullptr;
    Frame& frame = frames_.back();
    // Claimed before the lookup, so a key holding null that counts as absent is still a known one.
    frame.claimed.emplace_back(name);
    if (frame.value == nullptr || !frame.value->is_object())
        return nullptr;
    const auto it = frame.value->find(name);
    if (it == frame.value->end() || (strictness_.nullIsAbsent && it->is_null()))
        return nullptr;
    outPath = MemberPath(frame.path, name);
    return &*it;
}

// Needs every field of the record to have been visited, or a valid key would be called unknown. It
// stops at the first leftover key. List frames and absent elements hold no object and pass.
bool JsonFieldReader::CheckClaimed(const Frame& frame) {
    if (!strictness_.strict || frame.value == nullptr || !frame.value->is_object())
        return ok();
    for (const auto& [key, value] : frame.value->items()) {
        if (std::find(frame.claimed.begin(), frame.claimed.end(), key) == frame.claimed.end()) {
            Fail(MemberPath(frame.path, key), "unknown field");
            return false;
        }
    }
    return ok();
}

// Relies on converters that write only on success; that is what keeps a field's default after a
// wrong value.
template <class T, class Convert>
void JsonFieldReader::ReadValue(std::string_view name, T& value, const Words& expected, Convert convert) {
    std::string path;
    if (const json* v = Take(name, path); v && !convert(*v, value))
        Fail(path, Say(expected));
}

// Replaces the whole vector or nothing: the old content survives a bad element, and an empty array
// empties the field.
template <class T, class Convert>
void JsonFieldReader::ReadList(std::string_view name, std::vector<T>& value, const Words& list,
                               const Words& element, Convert convert) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr)
        return;
    if (!v->is_array()) {
        Fail(path, Say(list));
        return;
    }
    std::vector<T> items(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        // For "ids": [1, "x"] the asset wording reports "/ids/1" with the element's words, the web
        // wording "ids" with the list's words.
        if (!convert((*v)[i], items[i])) {
            // Asset files point at the bad element; a web record's list is wrong as a whole.
            if (strictness_.wording == JsonWording::AssetFile)
                Fail(ElementPath(path, i), Say(element));
            else
                Fail(path, Say(list));
            return;
        }
    }
    value = std::move(items);
}

// Each field type once: its conversion and what a wrong value is told, in both wordings.

namespace {

// Shared by single fields and by list elements, so a bad number reads the same in both places.
constexpr JsonFieldReader::Words kInteger{"expected an integer", "expected an integer"};
constexpr JsonFieldReader::Words kNumber{"expected a number", "expected a number"};
constexpr JsonFieldReader::Words kString{"expected a string", "expected a string"};
constexpr JsonFieldReader::Words kVec3{"expected an array of 3 numbers", "expected 3 numbers"};
constexpr JsonFieldReader::Words kColour{"expected an array of 4 numbers or a colour \"#RRGGBB[AA]\"",
                                         "expected 4 numbers"};
constexpr JsonFieldReader::Words kObject{"expected an object", "expected an object"};

}  // namespace

void JsonFieldReader::Field(std::string_view name, bool& value) {
    ReadValue(name, value, {"expected true or false", "expected a boolean"}, ToBool);
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    ReadValue(name, value, kInteger, ToInt);
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    ReadValue(name, value, kNumber, ToFloat);
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    ReadValue(name, value, kString, ToString);
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
    ReadValue(name, value, {"expected an array of 2 numbers", "expected 2 numbers"}, ToFloats<2, Vec2>);
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
    ReadValue(name, value, kVec3, ToFloats<3, Vec3>);
}

void JsonFieldReader::Field(std::string_view name, Vec4& value) {
    ReadValue(name, value, kColour, ToVec4(strictness_.colourText));
}

void JsonFieldReader::Field(std::string_view name, std::vector<int>& value) {
    ReadList(name, value, {"expected an array", "expected an array of integers"}, kInteger, ToInt);
}

void JsonFieldReader::Field(std::string_view name, std::vector<float>& value) {
    ReadList(name, value, {"expected an array", "expected an array of numbers"}, kNumber, ToFloat);
}

void JsonFieldReader::Field(std::string_view name, std::vector<std::string>& value) {
    ReadList(name, value, {"expected an array", "expected an array of strings"}, kString, ToString);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Vec3>& value) {
    ReadList(name, value, {"expected an array", "expected an array of 3 numbers each"}, kVec3,
             ToFloats<3, Vec3>);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Vec4>& value) {
    ReadList(name, value, {"expected an array", "expected an array of 4 numbers each"}, kColour,
             ToVec4(strictness_.colourText));
}

// Common gate of the four reference calls. When it returns a value, `references_` is not null,
// which the callers depend on to use it unchecked.
const json* JsonFieldReader::TakeReference(std::string_view name, bool list, std::string& outPath) {
    // References cannot come over the wire: a lenient reader without a sink leaves them untouched.
    if (references_ == nullptr && !strictness_.strict)
        return nullptr;
    const json* v = Take(name, outPath);
    if (v == nullptr)
        return nullptr;
    // Comes after `Take`, so a strict reader without a sink complains only when the key is really
    // there.
    if (references_ == nullptr) {
        Fail(outPath, "references cannot be used here");
        return nullptr;
    }
    // `FormError` may extend `outPath` with the index of a bad element, so the path must be passed
    // to `Fail` after this call.
    if (std::string why = references_->FormError(*v, list, outPath); !why.empty()) {
        Fail(outPath, why);
        return nullptr;
    }
    return v;
}

// Nothing is stored in `value` here. The sink gets its address to fill later, so the field must
// not move before references are resolved.
void JsonFieldReader::Field(std::string_view name, Ref<Object>& value) {
    std::string path;
    if (const json* v = TakeReference(name, false, path))
        references_->AddObjectRef(*v, path, self_, &value);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Ref<Object>>& value) {
    std::string path;
    if (const json* v = TakeReference(name, true, path))
        references_->AddObjectRefs(*v, path, self_, &value);
}

void JsonFieldReader::ComponentRef(std::string_view name, const ComponentSlot& slot) {
    std::string path;
    if (const json* v = TakeReference(name, false, path))
        references_->AddComponentRef(*v, path, self_, slot);
}

void JsonFieldReader::ComponentRefs(std::string_view name, const ComponentListSlot& slot) {
    std::string path;
    if (const json* v = TakeReference(name, true, path))
        references_->AddComponentRefs(*v, path, self_, slot);
}

// Stores an index into `names`. With the names A and B, "B" and 1 both give 1, while "C", 2 and -1
// are refused and leave `value` alone.
void JsonFieldReader::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
    const auto toMember = [names](const json& v, int& out) {
        if (v.is_string()) {
            const auto it = std::find(names.begin(), names.end(), v.get_ref<const std::string&>());
            if (it == names.end())
                return false;
            out = static_cast<int>(it - names.begin());
            return true;
        }
        int raw = 0;
        // The sign is tested before the cast to an unsigned type, which would turn -1 into a huge
        // index.
        if (!ToInt(v, raw) || raw < 0 || static_cast<std::size_t>(raw) >= names.size())
            return false;
        out = raw;
        return true;
    };
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr || toMember(*v, value))
        return;
    if (strictness_.wording == JsonWording::AssetFile)
        Fail(path, OneOf(names));
    else
        Fail(path, "expected a member name or number");
}

// On false no frame has been pushed, so the caller must skip both the fields and `EndRecord`; an
// extra `EndRecord` would close the parent.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr)
        return false;
    if (!v->is_object()) {
        Fail(path, Say(kObject));
        return false;
    }
    frames_.push_back(Frame{v, std::move(path), {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // The bottom frame is never popped, because `Finish` still needs it.
    if (frames_.size() <= 1)
        return;
    CheckClaimed(frames_.back());
    frames_.pop_back();
}

bool JsonFieldReader::ValidRecordList(const json& v, const std::string& path) {
    // A strict reader refuses a list with a non-object before reading any element; a lenient one notes
    // each such element where it comes and reads the others.
    if (!strictness_.strict)
        return true;
    // Given [{"x": "bad"}, 5], the error is about element 1, even if the value of "x" is wrong
    // too.
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_object()) {
            Fail(ElementPath(path, i), Say(kObject));
            return false;
        }
    }
    return true;
}

// Pushes a frame in every case, absent or wrong lists included, so `EndRecordList` must always
// follow. The returned count is how many elements to visit; without a usable list it is
// `currentSize`, which keeps the existing records.
std::size_t JsonFieldReader::BeginRecordList(std::string_view name, std::size_t currentSize) {
    std::string path;
    const json* v = Take(name, path);
    Frame list{nullptr, path, {}};
    std::size_t size = currentSize;
    if (v != nullptr) {
        if (!v->is_array()) {
            Fail(path, Say({"expected an array", "expected an array of objects"}));
        } else if (ValidRecordList(*v, path)) {
            // So that a small text of many empty objects cannot become a huge list of records.
            if (v->size() > strictness_.maxRecordListLength)
                Fail(path,
                     "expected at most " + std::to_string(strictness_.maxRecordListLength) + " elements");
            list.value = v;
            // With a limit of 10,000, a list of 12,000 gives one mismatch and a count of 10,000
            // for a lenient reader. For a strict one the error already stops every lookup.
            size = std::min(v->size(), strictness_.maxRecordListLength);
        }
    }
    frames_.push_back(std::move(list));
    return size;
}

// Must be called with the list's frame on top, that is, after the previous element has ended.
void JsonFieldReader::BeginElement(std::size_t index) {
    const Frame& list = frames_.back();
    // An absent list keeps its elements as they are: their frames have no value, so nothing is read.
    const json* element =
        (list.value != nullptr && index < list.value->size()) ? &(*list.value)[index] : nullptr;
    std::string path = ElementPath(list.path, index);
    if (element != nullptr && !element->is_object()) {
        Fail(path, Say(kObject));
        // The frame is still pushed, only without a value, so a lenient reader leaves this record
        // at its defaults and goes on with the next.
        element = nullptr;
    }
    frames_.push_back(Frame{element, std::move(path), {}});
}

void JsonFieldReader::EndElement() {
    EndRecord();
}

// Pops without `CheckClaimed`, since an array has no keys to claim.
void JsonFieldReader::EndRecordList() {
    if (frames_.size() > 1)
        frames_.pop_back();
}

}  // namespace engine
