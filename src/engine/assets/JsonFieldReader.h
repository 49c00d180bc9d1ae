#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class LoadScope;

/// Reads one JSON object into the serialized fields of a component or record, strictly: a value of the
/// wrong type, or a key that no field claims, is an error naming the file and the JSON path. Fields the
/// object leaves out keep their defaults. References are checked for form here and handed to `scope`, which
/// resolves them once everything they may point at exists. Used inside engine/assets (it speaks
/// nlohmann::json); others go through `JsonFields`, `SceneLoader` or `Resources`.
class JsonFieldReader final : public FieldVisitor {
public:
    /// `path` is the JSON pointer of `object` in its file; `reserved` keys belong to the caller ("type",
    /// "id"). Without a `scope` references are refused; `self` is the object "@." names.
    JsonFieldReader(const nlohmann::json& object, std::string path, std::string_view file, LoadScope* scope,
                    Object* self, std::initializer_list<std::string_view> reserved = {});

    /// Checks the top object for keys no field claimed; call after visiting. True when all went well.
    bool Finish();
    bool ok() const { return error_.empty(); }
    /// The first error, as "file: /json/path: what".
    const std::string& error() const { return error_; }

    /// "file: /json/path: message" (the path "(top level)" when empty).
    static std::string FormatError(std::string_view file, std::string_view path, std::string_view message);
    /// `key` as one JSON pointer token ('~' and '/' escaped).
    static std::string PointerToken(std::string_view key);
    /// Parses a whole file; false with "file: /json/path: what" for a number out of range or nesting too
    /// deep, and "file: malformed JSON: ..." for the rest of what is not JSON.
    static bool Parse(std::string_view text, std::string_view file, nlohmann::json& out,
                      std::string& outError);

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

    // Conversions shared with the object builder (transforms): false when `v` has the wrong shape.
    static bool ToFloat(const nlohmann::json& v, float& out);
    static bool ToInt(const nlohmann::json& v, int& out);
    static bool ToVec3(const nlohmann::json& v, Vec3& out);

private:
    struct Frame {
        const nlohmann::json* value = nullptr;  // the object (or, for a list frame, the array); null: absent
        std::string path;
        std::vector<std::string> claimed;
    };

    /// The value of field `name` in the current object, or null when absent or after an error.
    const nlohmann::json* Take(std::string_view name, std::string& outPath);
    void Fail(std::string_view path, std::string_view message);
    bool CheckClaimed(const Frame& frame);
    bool CheckReference(const std::string& path);
    template <class T, class Convert>
    void ReadList(std::string_view name, std::vector<T>& value, std::string_view expected, Convert convert);

    std::string file_;
    LoadScope* scope_;
    Object* self_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace engine
