#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

/// Takes the references a reader finds; they are resolved once everything they may point at exists
/// (`LoadScope` for scenes and prefabs).
class JsonReferenceSink {
public:
    virtual ~JsonReferenceSink() = default;
    /// An error message when `v` is not a reference (a list of them when `list`), or "" when it is; for a
    /// bad element of a list its index is appended to `inOutPath`.
    virtual std::string FormError(const nlohmann::json& v, bool list, std::string& inOutPath) const = 0;
    virtual void AddObjectRef(const nlohmann::json& v, std::string path, Object* self,
                              Ref<Object>* target) = 0;
    virtual void AddObjectRefs(const nlohmann::json& v, std::string path, Object* self,
                               std::vector<Ref<Object>>* target) = 0;
    virtual void AddComponentRef(const nlohmann::json& v, std::string path, Object* self,
                                 ComponentSlot slot) = 0;
    virtual void AddComponentRefs(const nlohmann::json& v, std::string path, Object* self,
                                  ComponentListSlot slot) = 0;
};

/// How a reader words the places and the problems it reports.
enum class JsonWording {
    /// "/json/pointer" paths, "expected true or false": asset files.
    AssetFile,
    /// "dotted.path[0]" paths, "expected a boolean": records of web services.
    WebRecord,
};

/// How strictly a reader takes its JSON.
struct JsonStrictness {
    /// A value of the wrong type, a key no field claims or a reference nobody can resolve is an error that
    /// ends the reading; otherwise a wrong type is noted, reading goes on, and the rest is passed over.
    bool strict = true;
    /// null stands for a missing key (servers write null for "nothing").
    bool nullIsAbsent = false;
    /// Colours may be written "#RRGGBB[AA]".
    bool colourText = true;
    /// The longest list of records taken; the elements beyond are noted and dropped.
    std::size_t maxRecordListLength = std::numeric_limits<std::size_t>::max();
    JsonWording wording = JsonWording::AssetFile;

    /// Scene, prefab, settings and resource files: every mistake is an error.
    static constexpr JsonStrictness AssetFile() { return {}; }
    /// Answers of web services: lenient where a server may be sloppy.
    static constexpr JsonStrictness WebRecord() {
        return {false, true, false, 10'000, JsonWording::WebRecord};
    }
};

/// Reads one JSON object into the serialized fields of a component or record. Fields the object leaves
/// out keep their defaults; what else happens is the `JsonStrictness`'s: strictly (asset files), the first
/// wrong type or unknown key is an error naming the file and the JSON path; leniently (web records), wrong
/// types are listed in `mismatches` and leave their fields at their defaults, unknown keys and references
/// are ignored. Each field type is read here once, for both.
class JsonFieldReader final : public FieldVisitor {
public:
    /// `path` is the JSON pointer of `object` in its file; `reserved` keys belong to the caller ("type",
    /// "id"). Without a `references` sink references are refused; `self` is the object "@." names.
    JsonFieldReader(const nlohmann::json& object, std::string path, std::string_view file,
                    JsonReferenceSink* references, Object* self,
                    std::initializer_list<std::string_view> reserved = {},
                    JsonStrictness strictness = JsonStrictness::AssetFile());

    /// Checks the top object for keys no field claimed; call after visiting. True when all went well.
    bool Finish();
    bool ok() const { return error_.empty(); }
    /// The first error, as "file: /json/path: what".
    const std::string& error() const { return error_; }
    /// A lenient reader's fields whose value had the wrong type, as "path: expected type".
    const std::vector<std::string>& mismatches() const { return mismatches_; }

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

    /// What a problem says, in each wording.
    struct Words {
        std::string_view assetFile;
        std::string_view webRecord;
    };

private:
    struct Frame {
        const nlohmann::json* value = nullptr;  // the object (or, for a list frame, the array); null: absent
        std::string path;
        std::vector<std::string> claimed;
    };

    /// The value of field `name` in the current object, or null when absent or after an error.
    const nlohmann::json* Take(std::string_view name, std::string& outPath);
    std::string MemberPath(const std::string& parent, std::string_view key) const;
    std::string ElementPath(const std::string& parent, std::size_t index) const;
    std::string_view Say(const Words& words) const;
    /// A problem at `path`: the error of a strict reader, a mismatch noted by a lenient one.
    void Fail(std::string_view path, std::string_view message);
    bool CheckClaimed(const Frame& frame);
    /// The value of reference field `name`, checked for form; null when absent, ignored or wrong.
    const nlohmann::json* TakeReference(std::string_view name, bool list, std::string& outPath);
    template <class T, class Convert>
    void ReadValue(std::string_view name, T& value, const Words& expected, Convert convert);
    template <class T, class Convert>
    void ReadList(std::string_view name, std::vector<T>& value, const Words& list, const Words& element,
                  Convert convert);
    bool ValidRecordList(const nlohmann::json& v, const std::string& path);

    std::string file_;
    JsonReferenceSink* references_;
    Object* self_;
    JsonStrictness strictness_;
    std::vector<Frame> frames_;
    std::string error_;
    std::vector<std::string> mismatches_;
};

}  // namespace engine
