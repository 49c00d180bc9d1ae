#include "engine/net/JsonRecordReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::net {

namespace {

using Json = nlohmann::json;

std::optional<bool> ToBool(const Json& json) {
    if (!json.is_boolean())
        return std::nullopt;
    return json.get<bool>();
}

std::optional<int> ToInt(const Json& json) {
    constexpr auto kMin = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto kMax = static_cast<double>(std::numeric_limits<int>::max());
    if (json.is_number_unsigned()) {
        const auto raw = json.get<std::uint64_t>();
        if (raw > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(raw);
    }
    if (json.is_number_integer()) {
        const auto raw = json.get<std::int64_t>();
        if (raw < std::numeric_limits<int>::min() || raw > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(raw);
    }
    // Some servers write every number with a fraction: 60.0 is still the integer 60.
    if (json.is_number_float()) {
        const double raw = json.get<double>();
        if (std::trunc(raw) != raw || raw < kMin || raw > kMax)
            return std::nullopt;
        return static_cast<int>(raw);
    }
    return std::nullopt;
}

std::optional<float> ToFloat(const Json& json) {
    if (!json.is_number())
        return std::nullopt;
    const double raw = json.get<double>();
    if (!std::isfinite(raw) || std::fabs(raw) > FLT_MAX)
        return std::nullopt;
    return static_cast<float>(raw);
}

std::optional<std::string> ToText(const Json& json) {
    if (!json.is_string())
        return std::nullopt;
    return json.get<std::string>();
}

template <class V>
std::optional<V> ToVector(const Json& json) {
    constexpr auto kLength = static_cast<std::size_t>(V::length());
    if (!json.is_array() || json.size() != kLength)
        return std::nullopt;
    V vector{};
    for (std::size_t i = 0; i < kLength; ++i) {
        const auto component = ToFloat(json[i]);
        if (!component)
            return std::nullopt;
        vector[static_cast<typename V::length_type>(i)] = *component;
    }
    return vector;
}

template <class T, class Convert>
std::optional<std::vector<T>> ToList(const Json& json, Convert convert) {
    if (!json.is_array())
        return std::nullopt;
    std::vector<T> list;
    list.reserve(json.size());
    for (const Json& element : json) {
        auto value = convert(element);
        if (!value)
            return std::nullopt;
        list.push_back(std::move(*value));
    }
    return list;
}

}  // namespace

struct JsonRecordReader::Impl {
    Json root;
    /// The object whose members are read now; null inside a record the text does not hold.
    std::vector<const Json*> objects;
    /// The arrays of the record lists being read; null for a list the text does not hold.
    std::vector<const Json*> lists;
    std::vector<std::string> path;

    const Json* Member(std::string_view name) const {
        const Json* object = objects.empty() ? nullptr : objects.back();
        if (object == nullptr || !object->is_object())
            return nullptr;
        const auto it = object->find(name);
        if (it == object->end() || it->is_null())
            return nullptr;
        return &*it;
    }

    std::string PathOf(std::string_view name) const {
        std::string text;
        for (const std::string& part : path)
            text += part;
        if (!text.empty() && !name.empty() && name.front() != '[')
            text += '.';
        text += name;
        return text;
    }
};

JsonRecordReader::JsonRecordReader() : impl_(std::make_unique<Impl>()) {}

JsonRecordReader::~JsonRecordReader() = default;

bool JsonRecordReader::Parse(std::string_view text, std::string* outError) {
    impl_->root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    const char* reason = nullptr;
    if (impl_->root.is_discarded()) {
        reason = "the text is not valid JSON";
    } else if (!impl_->root.is_object()) {
        reason = "the JSON text is not an object";
    }
    if (reason != nullptr) {
        if (outError != nullptr)
            *outError = reason;
        return false;
    }
    impl_->objects.push_back(&impl_->root);
    return true;
}

void JsonRecordReader::NoteMismatch(std::string_view name, std::string_view expected) {
    mismatches_.push_back(impl_->PathOf(name) + ": expected " + std::string(expected));
}

template <class T, class Convert>
void JsonRecordReader::ReadValue(std::string_view name, T& value, std::string_view expected,
                                 Convert convert) {
    const Json* member = impl_->Member(name);
    if (member == nullptr)
        return;
    if (auto converted = convert(*member)) {
        value = std::move(*converted);
    } else {
        NoteMismatch(name, expected);
    }
}

void JsonRecordReader::Field(std::string_view name, bool& value) {
    ReadValue(name, value, "a boolean", ToBool);
}

void JsonRecordReader::Field(std::string_view name, int& value) {
    ReadValue(name, value, "an integer", ToInt);
}

void JsonRecordReader::Field(std::string_view name, float& value) {
    ReadValue(name, value, "a number", ToFloat);
}

void JsonRecordReader::Field(std::string_view name, std::string& value) {
    ReadValue(name, value, "a string", ToText);
}

void JsonRecordReader::Field(std::string_view name, Vec2& value) {
    ReadValue(name, value, "2 numbers", ToVector<Vec2>);
}

void JsonRecordReader::Field(std::string_view name, Vec3& value) {
    ReadValue(name, value, "3 numbers", ToVector<Vec3>);
}

void JsonRecordReader::Field(std::string_view name, Vec4& value) {
    ReadValue(name, value, "4 numbers", ToVector<Vec4>);
}

void JsonRecordReader::Field(std::string_view name, std::vector<int>& value) {
    ReadValue(name, value, "an array of integers", [](const Json& j) { return ToList<int>(j, ToInt); });
}

void JsonRecordReader::Field(std::string_view name, std::vector<float>& value) {
    ReadValue(name, value, "an array of numbers", [](const Json& j) { return ToList<float>(j, ToFloat); });
}

void JsonRecordReader::Field(std::string_view name, std::vector<std::string>& value) {
    ReadValue(name, value, "an array of strings",
              [](const Json& j) { return ToList<std::string>(j, ToText); });
}

void JsonRecordReader::Field(std::string_view name, std::vector<Vec3>& value) {
    ReadValue(name, value, "an array of 3 numbers each",
              [](const Json& j) { return ToList<Vec3>(j, ToVector<Vec3>); });
}

void JsonRecordReader::Field(std::string_view name, std::vector<Vec4>& value) {
    ReadValue(name, value, "an array of 4 numbers each",
              [](const Json& j) { return ToList<Vec4>(j, ToVector<Vec4>); });
}

void JsonRecordReader::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
    const auto toMember = [names](const Json& json) -> std::optional<int> {
        if (json.is_string()) {
            const auto& text = json.get_ref<const std::string&>();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == text)
                    return static_cast<int>(i);
            }
            return std::nullopt;
        }
        const auto number = ToInt(json);
        if (!number || *number < 0 || static_cast<std::size_t>(*number) >= names.size())
            return std::nullopt;
        return number;
    };
    ReadValue(name, value, "a member name or number", toMember);
}

bool JsonRecordReader::BeginRecord(std::string_view name) {
    const Json* member = impl_->Member(name);
    if (member == nullptr)
        return false;
    if (!member->is_object()) {
        NoteMismatch(name, "an object");
        return false;
    }
    impl_->path.push_back((impl_->path.empty() ? "" : ".") + std::string(name));
    impl_->objects.push_back(member);
    return true;
}

void JsonRecordReader::EndRecord() {
    impl_->objects.pop_back();
    impl_->path.pop_back();
}

std::size_t JsonRecordReader::BeginRecordList(std::string_view name, std::size_t currentSize) {
    const Json* member = impl_->Member(name);
    if (member != nullptr && !member->is_array()) {
        NoteMismatch(name, "an array of objects");
        member = nullptr;
    }
    if (member != nullptr && member->size() > kMaxRecordListLength)
        NoteMismatch(name, "at most " + std::to_string(kMaxRecordListLength) + " elements");
    impl_->lists.push_back(member);
    impl_->path.push_back((impl_->path.empty() ? "" : ".") + std::string(name));
    return member != nullptr ? std::min(member->size(), kMaxRecordListLength) : currentSize;
}

void JsonRecordReader::BeginElement(std::size_t index) {
    const Json* list = impl_->lists.back();
    const Json* element = (list != nullptr && index < list->size()) ? &(*list)[index] : nullptr;
    if (element != nullptr && !element->is_object()) {
        NoteMismatch("[" + std::to_string(index) + "]", "an object");
        element = nullptr;
    }
    impl_->path.push_back("[" + std::to_string(index) + "]");
    impl_->objects.push_back(element);
}

void JsonRecordReader::EndElement() {
    impl_->objects.pop_back();
    impl_->path.pop_back();
}

void JsonRecordReader::EndRecordList() {
    impl_->lists.pop_back();
    impl_->path.pop_back();
}

}  // namespace engine::net
