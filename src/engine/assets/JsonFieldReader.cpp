/*
 * Walks a parsed JSON object in step with the fields a visitor call asks for, keeping a stack of
 * frames: the top object first, then the records, lists and elements that are open. Each lookup
 * goes to the innermost frame and marks the key as claimed there; closing a record, or finishing
 * the top object, reports keys that nobody claimed. The first error is kept and makes later
 * lookups return nothing, so callers may carry on visiting and look at the result once. References
 * are not resolved here but queued in the load scope together with the place to write them to.
 */
#include "engine/assets/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/JsonPrescan.h"
#include "engine/assets/LoadScope.h"

namespace engine {

using nlohmann::json;

namespace {

// Gives -1 for a character that is not a hex digit, which the colour parser tests before it
// combines two digits.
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
    // Lengths 7 and 9 leave an even number of digits after '#', so reading text[i + 1] below stays
    // inside the string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha starts at 1, so a colour without the last pair is opaque: "#FF8000" becomes (1,
    // 128/255, 0, 1).
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

template <int N, class V>
bool ToFloats(const json& v, V& out) {
    if (!v.is_array() || v.size() != N)
        return false;
    // Filled apart from `out`, so an array with one bad element leaves the caller's value as it
    // was.
    V result{};
    for (int i = 0; i < N; ++i) {
        if (!JsonFieldReader::ToFloat(v[static_cast<std::size_t>(i)], result[i]))
            return false;
    }
    out = result;
    return true;
}

// The array form needs all four numbers, and they are not clamped to 0..1; just the text form may
// omit alpha.
bool ToColour(const json& v, Vec4& out) {
    if (v.is_string())
        return ParseHexColour(v.get_ref<const std::string&>(), out);
    return ToFloats<4>(v, out);
}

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

}  // namespace

JsonFieldReader::JsonFieldReader(const json& object, std::string path, std::string_view file,
                                 LoadScope* scope, Object* self,
                                 std::initializer_list<std::string_view> reserved)
    : file_(file), scope_(scope), self_(self) {
    // Holds a pointer to `object`, not a copy, so the JSON document must outlive the reader.
    // Reserved keys count as claimed from the start, which keeps the unknown-key check from
    // reporting them.
    Frame top{&object, std::move(path), {}};
    for (std::string_view key : reserved)
        top.claimed.emplace_back(key);
    frames_.push_back(std::move(top));
    // The path is taken from the frame because the parameter has been moved from. After this error
    // the lookups all return null.
    if (!object.is_object())
        Fail(frames_.back().path, "expected an object");
}

bool JsonFieldReader::Finish() {
    // Only the top frame is checked here; nested ones were checked when they were closed. After an
    // error the check is skipped, since fields visited since then were never claimed.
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

std::string JsonFieldReader::PointerToken(std::string_view key) {
    std::string out;
    // Working character by character keeps the '~' of an escape from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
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
        // The prefix is cut only when the text starts with it; any other message is kept whole.
        if (const auto close = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        outError = std::string(file) + ": malformed JSON: " + what;
        return false;
    }
}

bool JsonFieldReader::ToFloat(const json& v, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is finite as a double but beyond the float range,
    // so it is refused instead of being converted.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldReader::ToInt(const json& v, int& out) {
    if (!v.is_number())
        return false;
    if (v.is_number_integer()) {
        // Unsigned values need their own branch: read as int64, 18446744073709551615 would turn
        // into -1 and pass the range test.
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
    // The range is tested before the cast, because converting an out-of-range double to int is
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

void JsonFieldReader::Fail(std::string_view path, std::string_view message) {
    // Keeps the first error only, so follow-up failures cannot hide the cause. The formatted text
    // is never empty, which is what lets `ok()` test the string.
    if (error_.empty())
        error_ = FormatError(file_, path, message);
}

const json* JsonFieldReader::Take(std::string_view name, std::string& outPath) {
    if (!ok() || frames_.empty())
        return nullptr;
    Frame& frame = frames_.back();
    // Claimed before the lookup and even when the key is absent. A claim belongs to this frame, so
    // the same name in a nested record is tracked separately.
    frame.claimed.emplace_back(name);
    if (frame.value == nullptr || !frame.value->is_object())
        return nullptr;
    // An explicit null counts as present: "speed": null reaches the type check and fails there,
    // whereas a missing key leaves the field alone.
    const auto it = frame.value->find(name);
    if (it == frame.value->end())
        return nullptr;
    outPath = frame.path + "/" + PointerToken(name);
    return &*it;
}

bool JsonFieldReader::CheckClaimed(const Frame& frame) {
    // List frames hold an array and absent elements hold nothing; neither has keys to check.
    if (frame.value == nullptr || !frame.value->is_object())
        return ok();
    for (const auto& [key, value] : frame.value->items()) {
        if (std::find(frame.claimed.begin(), frame.claimed.end(), key) == frame.claimed.end()) {
            Fail(frame.path + "/" + PointerToken(key), "unknown field");
            return false;
        }
    }
    return ok();
}

bool JsonFieldReader::CheckReference(const std::string& path) {
    if (scope_ == nullptr) {
        Fail(path, "references cannot be used here");
        return false;
    }
    return true;
}

// The scalar and vector overloads share this pattern: an absent key leaves `value` untouched, and
// so does a failed conversion, because the converters write only on success.
void JsonFieldReader::Field(std::string_view name, bool& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToBool(*v, value))
        Fail(path, "expected true or false");
}

void JsonFieldReader::Field(std::string_view name, int& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToInt(*v, value))
        Fail(path, "expected an integer");
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToFloat(*v, value))
        Fail(path, "expected a number");
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToString(*v, value))
        Fail(path, "expected a string");
}

void JsonFieldReader::Field(std::string_view name, Vec2& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToFloats<2>(*v, value))
        Fail(path, "expected an array of 2 numbers");
}

void JsonFieldReader::Field(std::string_view name, Vec3& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToFloats<3>(*v, value))
        Fail(path, "expected an array of 3 numbers");
}

void JsonFieldReader::Field(std::string_view name, Vec4& value) {
    std::string path;
    if (const json* v = Take(name, path); v && !ToColour(*v, value))
        Fail(path, "expected an array of 4 numbers or a colour \"#RRGGBB[AA]\"");
}

// Replaces the list whole or not at all. An empty array empties it, while an absent key keeps the
// default.
template <class T, class Convert>
void JsonFieldReader::ReadList(std::string_view name, std::vector<T>& value, std::string_view expected,
                               Convert convert) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr)
        return;
    if (!v->is_array()) {
        Fail(path, "expected an array");
        return;
    }
    std::vector<T> items(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!convert((*v)[i], items[i])) {
            // The index goes into the path: for [1, 2, "x"] read as integers the error points at
            // ".../2".
            Fail(path + "/" + std::to_string(i), expected);
            return;
        }
    }
    value = std::move(items);
}

void JsonFieldReader::Field(std::string_view name, std::vector<int>& value) {
    ReadList(name, value, "expected an integer", ToInt);
}

void JsonFieldReader::Field(std::string_view name, std::vector<float>& value) {
    ReadList(name, value, "expected a number", ToFloat);
}

void JsonFieldReader::Field(std::string_view name, std::vector<std::string>& value) {
    ReadList(name, value, "expected a string", ToString);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Vec3>& value) {
    // Both template arguments are spelled out because `Convert` cannot be deduced from a template
    // name alone.
    ReadList(name, value, "expected an array of 3 numbers", ToFloats<3, Vec3>);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Vec4>& value) {
    ReadList(name, value, "expected an array of 4 numbers or a colour \"#RRGGBB[AA]\"", ToColour);
}

// Does not write `value`: its address goes to the scope, so the field has to stay in place until
// the references are resolved. The flag given to CheckForm is false for a single reference and
// true for a list.
void JsonFieldReader::Field(std::string_view name, Ref<Object>& value) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr || !CheckReference(path))
        return;
    if (std::string why = LoadScope::CheckForm(*v, false, path); !why.empty())
        Fail(path, why);
    else
        scope_->AddObjectRef(*v, path, self_, &value);
}

void JsonFieldReader::Field(std::string_view name, std::vector<Ref<Object>>& value) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr || !CheckReference(path))
        return;
    if (std::string why = LoadScope::CheckForm(*v, true, path); !why.empty())
        Fail(path, why);
    else
        scope_->AddObjectRefs(*v, path, self_, &value);
}

// Same path as an object reference, except that the scope receives a slot instead of the address
// of a `Ref`.
void JsonFieldReader::ComponentRef(std::string_view name, const ComponentSlot& slot) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr || !CheckReference(path))
        return;
    if (std::string why = LoadScope::CheckForm(*v, false, path); !why.empty())
        Fail(path, why);
    else
        scope_->AddComponentRef(*v, path, self_, slot);
}

void JsonFieldReader::ComponentRefs(std::string_view name, const ComponentListSlot& slot) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr || !CheckReference(path))
        return;
    if (std::string why = LoadScope::CheckForm(*v, true, path); !why.empty())
        Fail(path, why);
    else
        scope_->AddComponentRefs(*v, path, self_, slot);
}

// Accepts a name, matched exactly, or its index. The position in `names` is the stored value, so
// the order of `names` must follow the enum's values. With {"Linear", "Step"}, both "Step" and 1
// give 1, while 2 is an error.
void JsonFieldReader::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr)
        return;
    if (v->is_string()) {
        const auto& text = v->get_ref<const std::string&>();
        const auto it = std::find(names.begin(), names.end(), text);
        if (it != names.end()) {
            value = static_cast<int>(it - names.begin());
            return;
        }
    } else if (int raw = 0; ToInt(*v, raw) && raw >= 0 && static_cast<std::size_t>(raw) < names.size()) {
        value = raw;
        return;
    }
    std::string expected = "expected one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            expected += ", ";
        expected += "\"" + std::string(names[i]) + "\"";
    }
    // The empty case is handled apart because subtracting 1 from an unsigned size of 0 would wrap
    // to a huge number.
    expected += " (or 0.." + std::to_string(names.empty() ? 0 : names.size() - 1) + ")";
    Fail(path, expected);
}

// Pushes a frame only when it returns true. Call EndRecord only then; after false it would close
// the enclosing record instead.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    std::string path;
    const json* v = Take(name, path);
    if (v == nullptr)
        return false;
    if (!v->is_object()) {
        Fail(path, "expected an object");
        return false;
    }
    frames_.push_back(Frame{v, std::move(path), {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    // The top frame is never popped here; it stays for Finish to check.
    if (frames_.size() <= 1)
        return;
    // Has to come before the pop, while the frame's claims and path still exist.
    CheckClaimed(frames_.back());
    frames_.pop_back();
}

// Unlike BeginRecord, this pushes a frame in every case, so EndRecordList must always follow. The
// result is the number of elements to visit: for a current size of 2, three objects in the file
// give 3, and an absent or faulty list gives 2.
std::size_t JsonFieldReader::BeginRecordList(std::string_view name, std::size_t currentSize) {
    std::string path;
    const json* v = Take(name, path);
    Frame list{nullptr, path, {}};
    std::size_t size = currentSize;
    if (v != nullptr) {
        if (!v->is_array()) {
            Fail(path, "expected an array");
        } else {
            // Every element is checked before the size is returned, so a list with one bad entry
            // never changes the element count.
            for (std::size_t i = 0; i < v->size(); ++i) {
                if (!(*v)[i].is_object()) {
                    Fail(path + "/" + std::to_string(i), "expected an object");
                    break;
                }
            }
            if (ok()) {
                list.value = v;
                size = v->size();
            }
        }
    }
    frames_.push_back(std::move(list));
    return size;
}

// The list's frame must be on top, so close the previous element first. `list` refers into
// `frames_` and must not be used after the push, which may move the frames.
void JsonFieldReader::BeginElement(std::size_t index) {
    const Frame& list = frames_.back();
    // An absent list keeps its elements as they are: their frames have no value, so nothing is read.
    const json* element =
        (list.value != nullptr && index < list.value->size()) ? &(*list.value)[index] : nullptr;
    frames_.push_back(Frame{element, list.path + "/" + std::to_string(index), {}});
}

// An element is closed like a record, including the check for unknown keys; one without a value
// passes that check.
void JsonFieldReader::EndElement() {
    EndRecord();
}

// No claim check is needed, since an array has no keys of its own; its elements were checked one
// by one.
void JsonFieldReader::EndRecordList() {
    if (frames_.size() > 1)
        frames_.pop_back();
}

}  // namespace engine
