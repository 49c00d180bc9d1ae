/*
 * Collects the visited fields in a JSON tree and returns it as text without indentation or line
 * breaks.
 */
#include "engine/net/JsonRecordWriter.h"

#include "engine/json/JsonFieldWriter.h"

namespace engine::net {

std::string JsonRecordWriter::Write(const std::function<void(FieldVisitor&)>& visit) {
    JsonFieldWriter writer(nullptr, JsonWriteStyle::WebRecord());
    visit(writer);
    return writer.result().dump();
}

}  // namespace engine::net
