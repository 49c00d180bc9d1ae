#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class ComponentRegistry;

/// What a writer puts down besides the values.
struct JsonWriteStyle {
    /// Enumerations by name (else by number).
    bool enumNames = true;
    /// References as paths (else left out).
    bool references = true;

    /// Scene, prefab and settings files.
    static constexpr JsonWriteStyle AssetFile() { return {}; }
    /// Records for web services: enumerations as numbers, no references.
    static constexpr JsonWriteStyle WebRecord() { return {false, false}; }
};

/// Writes serialized fields as a JSON object, keys in declaration order, in the form `JsonFieldReader` reads
/// back: vectors and colours as arrays, enumerations by name, references to objects as "@/Root/Child" and to
/// components as "@/Root/Child#Type" (paths from the scene's roots), destroyed or empty references as null.
/// A `JsonWriteStyle` may write enumerations as numbers and leave references out.
class JsonFieldWriter final : public FieldVisitor {
public:
    /// Component names come from `registry` when given, else from `Component::typeName`.
    explicit JsonFieldWriter(const ComponentRegistry* registry = nullptr,
                             JsonWriteStyle style = JsonWriteStyle::AssetFile());

    /// The object written so far.
    const nlohmann::ordered_json& result() const { return frames_.front(); }

    /// "@/Root/Child" for a live object, null for none.
    static nlohmann::ordered_json ObjectPath(const Object* object);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vec2& value) override;
    void Field(std::string_view name, Vec3& value) override;
    void Field(std::string_view name, Vec4& value) override;
    void Field(std::string_view name, std::vector<int>& value) override;
    void Field(std::string_view name, std::vector<float>& value) override;
    void Field(std::string_view name, std::vector<std::string>& value) override;
    void Field(std::string_view name, std::vector<Vec3>& value) override;
    void Field(std::string_view name, std::vector<Vec4>& value) override;
    void Field(std::string_view name, Ref<Object>& value) override;
    void Field(std::string_view name, std::vector<Ref<Object>>& value) override;
    void ComponentRef(std::string_view name, const ComponentSlot& slot) override;
    void ComponentRefs(std::string_view name, const ComponentListSlot& slot) override;
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginRecordList(std::string_view name, std::size_t currentSize) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndRecordList() override;
    using FieldVisitor::Field;

private:
    nlohmann::ordered_json& Slot(std::string_view name);
    nlohmann::ordered_json ComponentPath(const Component* component) const;

    const ComponentRegistry* registry_;
    JsonWriteStyle style_;
    // Open records are built on a stack and moved into their parent when they end.
    std::vector<nlohmann::ordered_json> frames_;
    std::vector<std::string> names_;
};

}  // namespace engine
