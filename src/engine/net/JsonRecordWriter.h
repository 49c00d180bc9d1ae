#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine::net {

/// Writes a record's fields as one JSON object, keys in declaration order: the inverse of
/// `JsonRecordReader`, for request bodies, logs of records and copies that must not share runtime state
/// (write, then read back). Enumerations are written as their number; references are left out.
class JsonRecordWriter final : public FieldVisitor {
public:
    /// The record as compact JSON. Takes a copy: visiting fields needs a mutable record.
    template <class R>
    static std::string Write(R record) {
        JsonRecordWriter writer;
        record.Fields(writer);
        return writer.Text();
    }

    ~JsonRecordWriter() override;
    JsonRecordWriter(const JsonRecordWriter&) = delete;
    JsonRecordWriter& operator=(const JsonRecordWriter&) = delete;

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

    JsonRecordWriter();
    std::string Text() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
