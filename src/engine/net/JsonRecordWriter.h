#pragma once

#include <functional>
#include <string>

#include "engine/core/FieldVisitor.h"

namespace engine::net {

/// Writes a record's fields as one JSON object, keys in declaration order: the inverse of
/// `JsonRecordReader`, for request bodies, logs of records and copies that must not share runtime state
/// (write, then read back). Enumerations are written as their number; references are left out
/// (`JsonWriteStyle::WebRecord` of the one `JsonFieldWriter`).
class JsonRecordWriter {
public:
    /// The fields `visit` declares as compact JSON.
    static std::string Write(const std::function<void(FieldVisitor&)>& visit);

    /// The record as compact JSON. Takes a copy: visiting fields needs a mutable record.
    template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    static std::string Write(R record) {
        return Write([&record](FieldVisitor& v) { record.Fields(v); });
    }
};

}  // namespace engine::net
