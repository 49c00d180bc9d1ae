/*
 * Parses the text, refuses anything but an object, then lets the caller's visitor pull its fields
 * from the parsed tree.
 */
#include "engine/net/JsonRecordReader.h"

#include <nlohmann/json.hpp>

#include "engine/json/JsonFieldReader.h"

namespace engine::net {

// The header states the limit itself; this stops the build if the two values drift apart.
static_assert(JsonStrictness::WebRecord().maxRecordListLength == JsonRecordReader::kMaxRecordListLength);

bool JsonRecordReader::Read(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                            std::string* outError, std::vector<std::string>* outMismatches) {
    // Without exceptions, a syntax error comes back as a discarded value, tested below.
    const auto root = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    const char* reason = nullptr;
    if (root.is_discarded())
        reason = "the text is not valid JSON";
    else if (!root.is_object())
        reason = "the JSON text is not an object";
    if (reason != nullptr) {
        if (outError != nullptr)
            *outError = reason;
        return false;
    }
    JsonFieldReader reader(root, "", "", nullptr, nullptr, {}, JsonStrictness::WebRecord());
    // The reader gathers mismatches during this call, so they are copied afterwards.
    visit(reader);
    if (outMismatches != nullptr)
        *outMismatches = reader.mismatches();
    return true;
}

}  // namespace engine::net
