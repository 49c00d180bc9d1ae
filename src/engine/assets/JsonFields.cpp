/*
 * Turns the fields a visitor callback declares into JSON text and back, so one declaration serves
 * both directions. Reading parses the whole text before the callback runs, and a component is
 * written with its type name first.
 */
#include "engine/assets/JsonFields.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/json/JsonFieldReader.h"
#include "engine/json/JsonFieldWriter.h"

namespace engine {

bool JsonFields::Read(std::string_view text, const std::function<void(FieldVisitor&)>& visit,
                      std::string_view file, std::string* outError) {
    std::string error;
    nlohmann::json document;
    bool ok = JsonFieldReader::Parse(text, file, document, error);
    if (ok) {
        // The two nulls leave the reader without a reference sink and without an owning object;
        // AddComponents passes a LoadScope and the object there.
        JsonFieldReader reader(document, "", file, nullptr, nullptr);
        visit(reader);
        ok = reader.Finish();
        error = reader.error();
    }
    if (!ok && outError != nullptr)
        *outError = error;
    return ok;
}

std::string JsonFields::Write(const std::function<void(FieldVisitor&)>& visit, int indent) {
    JsonFieldWriter writer;
    visit(writer);
    return writer.result().dump(indent);
}

std::string JsonFields::Write(Component& component, const ComponentRegistry* registry, int indent) {
    std::string_view type = registry ? registry->NameOf(component) : std::string_view{};
    if (type.empty())
        type = component.typeName();
    // ordered_json keeps insertion order, so "type" stays ahead of the fields.
    nlohmann::ordered_json out;
    out["type"] = std::string(type);
    JsonFieldWriter writer(registry);
    component.Fields(writer);
    for (const auto& [key, value] : writer.result().items())
        out[key] = value;
    return out.dump(indent);
}

}  // namespace engine
