/*
 * Builds a JSON object from the fields a visitor presents, keeping the order of the calls. Plain
 * values go straight into the innermost open container, the top of `frames_`. Opening a record,
 * list or element pushes a fresh container, and ending it moves that into its parent. Named
 * containers also push onto `names_`, so Begin and End calls must nest exactly for each to land
 * under its own key.
 */
#include "engine/json/JsonFieldWriter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

// Numbers are widened to double in the JSON, so 0.1f may print with more digits, but narrowing
// gives back the same float.
template <int N, class V>
json Floats(const V& v) {
    json out = json::array();
    for (int i = 0; i < N; ++i)
        out.push_back(v[i]);
    return out;
}

}  // namespace

JsonFieldWriter::JsonFieldWriter(const ComponentRegistry* registry, JsonWriteStyle style)
    : registry_(registry), style_(style) {
    frames_.push_back(json::object());
}

// Climbs from the object to its root and puts each name in front: "/Child", then "/Root/Child",
// and finally "@/Root/Child".
json JsonFieldWriter::ObjectPath(const Object* object) {
    if (object == nullptr || !object->alive())
        return nullptr;
    std::string path;
    for (const Transform* t = &object->transform(); t; t = t->parent())
        path = "/" + t->object().name() + path;
    return "@" + path;
}

json JsonFieldWriter::ComponentPath(const Component* component) const {
    if (component == nullptr || !component->alive())
        return nullptr;
    std::string_view type = registry_ ? registry_->NameOf(*component) : std::string_view{};
    // A component the registry has no name for falls back to its own type name.
    if (type.empty())
        type = component->typeName();
    // `get` throws on a null value, so the owner of a live component must be alive as well.
    return ObjectPath(&component->object()).get<std::string>() + "#" + std::string(type);
}

// Creates the key on first use and overwrites it when the name comes again. The reference is for
// immediate use, as adding another key may move the entries.
json& JsonFieldWriter::Slot(std::string_view name) {
    return frames_.back()[std::string(name)];
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, int& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, Vec2& value) {
    Slot(name) = Floats<2>(value);
}
void JsonFieldWriter::Field(std::string_view name, Vec3& value) {
    Slot(name) = Floats<3>(value);
}
void JsonFieldWriter::Field(std::string_view name, Vec4& value) {
    Slot(name) = Floats<4>(value);
}
void JsonFieldWriter::Field(std::string_view name, std::vector<int>& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::vector<float>& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::vector<std::string>& value) {
    Slot(name) = value;
}
void JsonFieldWriter::Field(std::string_view name, std::vector<Vec3>& value) {
    json out = json::array();
    for (const Vec3& v : value)
        out.push_back(Floats<3>(v));
    Slot(name) = std::move(out);
}
void JsonFieldWriter::Field(std::string_view name, std::vector<Vec4>& value) {
    json out = json::array();
    for (const Vec4& v : value)
        out.push_back(Floats<4>(v));
    Slot(name) = std::move(out);
}

void JsonFieldWriter::Field(std::string_view name, Ref<Object>& value) {
    // Leaves the key out altogether, which differs from the null written for an empty reference.
    if (!style_.references)
        return;
    Slot(name) = ObjectPath(value.get());
}

void JsonFieldWriter::Field(std::string_view name, std::vector<Ref<Object>>& value) {
    if (!style_.references)
        return;
    json out = json::array();
    // Empty or destroyed entries become null and are not skipped, so the others keep their
    // positions.
    for (const auto& ref : value)
        out.push_back(ObjectPath(ref.get()));
    Slot(name) = std::move(out);
}

void JsonFieldWriter::ComponentRef(std::string_view name, const ComponentSlot& slot) {
    if (!style_.references)
        return;
    // `current` may be unset, so it is tested before the call; the result is then null.
    Slot(name) = slot.current ? ComponentPath(slot.current()) : json(nullptr);
}

void JsonFieldWriter::ComponentRefs(std::string_view name, const ComponentListSlot& slot) {
    if (!style_.references)
        return;
    json out = json::array();
    if (slot.current) {
        for (const Component* c : slot.current())
            out.push_back(ComponentPath(c));
    }
    Slot(name) = std::move(out);
}

void JsonFieldWriter::Enum(std::string_view name, int& value, std::span<const std::string_view> names) {
    // With three names, 1 is written as the second name and 7 as the number 7, so a value outside
    // the names is not lost.
    if (style_.enumNames && value >= 0 && static_cast<std::size_t>(value) < names.size())
        Slot(name) = std::string(names[static_cast<std::size_t>(value)]);
    else
        Slot(name) = value;
}

// Always true, so every record is entered and needs its `EndRecord`.
bool JsonFieldWriter::BeginRecord(std::string_view name) {
    names_.emplace_back(name);
    frames_.push_back(json::object());
    return true;
}

void JsonFieldWriter::EndRecord() {
    // Moved out before the pop destroys the frame; after it, `back()` is the parent.
    json done = std::move(frames_.back());
    frames_.pop_back();
    frames_.back()[names_.back()] = std::move(done);
    names_.pop_back();
}

// The count goes back unchanged, so the caller visits every element it has; with none, an empty
// array is written.
std::size_t JsonFieldWriter::BeginRecordList(std::string_view name, std::size_t currentSize) {
    names_.emplace_back(name);
    frames_.push_back(json::array());
    return currentSize;
}

// Elements have no key, so `names_` is left alone and its top remains the list's name.
void JsonFieldWriter::BeginElement(std::size_t) {
    frames_.push_back(json::object());
}

void JsonFieldWriter::EndElement() {
    json done = std::move(frames_.back());
    frames_.pop_back();
    frames_.back().push_back(std::move(done));
}

void JsonFieldWriter::EndRecordList() {
    // A finished array is stored under its name just as a record is.
    EndRecord();
}

}  // namespace engine
