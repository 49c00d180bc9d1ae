#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine::net {

/// Fills a record from a JSON object by its field names: the record declares its fields once in
/// `void Fields(engine::FieldVisitor&)`, as components do. Made for answers of web services, so it is
/// lenient where a server may be sloppy and strict where it may be broken (`JsonStrictness::WebRecord`
/// of the one `JsonFieldReader`):
/// - a key the text lacks, or a value of the wrong type, leaves the field at its default (the latter is
///   listed in `mismatches`);
/// - keys the record does not know are ignored;
/// - a text that is not JSON, or not one object, fills nothing and fails with the reason;
/// - a list of records keeps at most `kMaxRecordListLength` elements (the rest is listed as a mismatch),
///   so a small text of many empty objects cannot become a huge list of records.
/// References to objects and components cannot come over the wire and are left untouched.
class JsonRecordReader {
public:
    static constexpr std::size_t kMaxRecordListLength = 10'000;

    /// Reads `text` into the fields `visit` declares; false (nothing visited) when the text is not one
    /// JSON object.
    static bool Read(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                     std::string* outError, std::vector<std::string>* outMismatches);

    /// Reads `text` into `record`; false (record untouched) when the text is not one JSON object.
    template <class R>
    requires requires(R r, FieldVisitor& v) { r.Fields(v); }
    static bool Read(std::string_view text, R& record, std::string* outError = nullptr,
                     std::vector<std::string>* outMismatches = nullptr) {
        return Read(
            text, [&record](FieldVisitor& v) { record.Fields(v); }, outError, outMismatches);
    }

    /// A new record of type `R` (its defaults, then the text's values), or none for a broken text.
    template <class R>
    static std::optional<R> Parse(std::string_view text, std::string* outError = nullptr) {
        R record{};
        if (!Read(text, record, outError))
            return std::nullopt;
        return record;
    }
};

}  // namespace engine::net
