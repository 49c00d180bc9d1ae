#include "engine/net/JsonRecordWriter.h"

#include <nlohmann/json.hpp>

namespace engine::net {

namespace {

// Keys stay in declaration order, which makes written records easy to read and compare.
using Json = nlohmann::ordered_json;

template <class V>
Json ToJson(const V& vector) {
    Json array = Json::array();
    for (typename V::length_type i = 0; i < V::length(); ++i)
        array.push_back(vector[i]);
    return array;
}

template <class T>
Json ListToJson(const std::vector<T>& list) {
    Json array = Json::array();
    for (const T& element : list) {
        if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            array.push_back(element);
        } else {
            array.push_back(ToJson(element));
        }
    }
    return array;
}

}  // namespace

struct JsonRecordWriter::Impl {
    Json root = Json::object();
    std::vector<Json*> objects{&root};
    std::vector<Json*> lists;

    Json& Member(std::string_view name) { return (*objects.back())[std::string(name)]; }
};

JsonRecordWriter::JsonRecordWriter() : impl_(std::make_unique<Impl>()) {}

JsonRecordWriter::~JsonRecordWriter() = default;

std::string JsonRecordWriter::Text() const {
    return impl_->root.dump();
}

void JsonRecordWriter::Field(std::string_view name, bool& value) {
    impl_->Member(name) = value;
}

void JsonRecordWriter::Field(std::string_view name, int& value) {
    impl_->Member(name) = value;
}

void JsonRecordWriter::Field(std::string_view name, float& value) {
    impl_->Member(name) = value;
}

void JsonRecordWriter::Field(std::string_view name, std::string& value) {
    impl_->Member(name) = value;
}

void JsonRecordWriter::Field(std::string_view name, Vec2& value) {
    impl_->Member(name) = ToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, Vec3& value) {
    impl_->Member(name) = ToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, Vec4& value) {
    impl_->Member(name) = ToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, std::vector<int>& value) {
    impl_->Member(name) = ListToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, std::vector<float>& value) {
    impl_->Member(name) = ListToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, std::vector<std::string>& value) {
    impl_->Member(name) = ListToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, std::vector<Vec3>& value) {
    impl_->Member(name) = ListToJson(value);
}

void JsonRecordWriter::Field(std::string_view name, std::vector<Vec4>& value) {
    impl_->Member(name) = ListToJson(value);
}

void JsonRecordWriter::Enum(std::string_view name, int& value, std::span<const std::string_view>) {
    impl_->Member(name) = value;
}

bool JsonRecordWriter::BeginRecord(std::string_view name) {
    Json& record = impl_->Member(name);
    record = Json::object();
    impl_->objects.push_back(&record);
    return true;
}

void JsonRecordWriter::EndRecord() {
    impl_->objects.pop_back();
}

std::size_t JsonRecordWriter::BeginRecordList(std::string_view name, std::size_t currentSize) {
    Json& list = impl_->Member(name);
    list = Json::array();
    impl_->lists.push_back(&list);
    return currentSize;
}

void JsonRecordWriter::BeginElement(std::size_t) {
    Json& list = *impl_->lists.back();
    list.push_back(Json::object());
    impl_->objects.push_back(&list.back());
}

void JsonRecordWriter::EndElement() {
    impl_->objects.pop_back();
}

void JsonRecordWriter::EndRecordList() {
    impl_->lists.pop_back();
}

}  // namespace engine::net
