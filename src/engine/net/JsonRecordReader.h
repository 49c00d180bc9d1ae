#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine::net {

/// Fills a record from a JSON object by its field names: the record declares its fields once in
/// `void Fields(engine::FieldVisitor&)`, as components do. Made for answers of web services, so it is
/// lenient where a server may be sloppy and strict where it may be broken:
/// - a key the text lacks, or a value of the wrong type, leaves the field at its default (the latter is
///   listed in `mismatches`);
/// - keys the record does not know are ignored;
/// - a text that is not JSON, or not one object, fills nothing and fails with the reason;
/// - a list of records keeps at most `kMaxRecordListLength` elements (the rest is listed as a mismatch),
///   so a small text of many empty objects cannot become a huge list of records.
/// References to objects and components cannot come over the wire and are left untouched.
class JsonRecordReader final : public FieldVisitor {
public:
    static constexpr std::size_t kMaxRecordListLength = 10'000;

    /// Reads `text` into `record`; false (record untouched) when the text is not one JSON object.
    template <class R>
    static bool Read(std::string_view text, R& record, std::string* outError = nullptr,
                     std::vector<std::string>* outMismatches = nullptr) {
        JsonRecordReader reader;
        if (!reader.Parse(text, outError))
            return false;
        record.Fields(reader);
        if (outMismatches != nullptr)
            *outMismatches = reader.mismatches();
        return true;
    }

    /// A new record of type `R` (its defaults, then the text's values), or none for a broken text.
    template <class R>
    static std::optional<R> Parse(std::string_view text, std::string* outError = nullptr) {
        R record{};
        if (!Read(text, record, outError))
            return std::nullopt;
        return record;
    }

    ~JsonRecordReader() override;
    JsonRecordReader(const JsonRecordReader&) = delete;
    JsonRecordReader& operator=(const JsonRecordReader&) = delete;

    /// Fields whose value in the text had the wrong type, as "path: expected type".
    const std::vector<std::string>& mismatches() const { return mismatches_; }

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
    void Field(std::string_view, Ref<Object>&) override {}
    void Field(std::string_view, std::vector<Ref<Object>>&) override {}
    void ComponentRef(std::string_view, const ComponentSlot&) override {}
    void ComponentRefs(std::string_view, const ComponentListSlot&) override {}
    void Enum(std::string_view name, int& value, std::span<const std::string_view> names) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    std::size_t BeginRecordList(std::string_view name, std::size_t currentSize) override;
    void BeginElement(std::size_t index) override;
    void EndElement() override;
    void EndRecordList() override;
    using FieldVisitor::Field;

private:
    struct Impl;

    JsonRecordReader();
    bool Parse(std::string_view text, std::string* outError);
    template <class T, class Convert>
    void ReadValue(std::string_view name, T& value, std::string_view expected, Convert convert);
    void NoteMismatch(std::string_view name, std::string_view expected);

    std::unique_ptr<Impl> impl_;
    std::vector<std::string> mismatches_;
};

}  // namespace engine::net
