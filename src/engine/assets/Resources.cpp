/*
 * Reads settings files from the resources folder, either through a field visitor or as plain text.
 * Both ways hold a read error locally and copy it out only if the caller passed a string.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/JsonFields.h"
#include "engine/json/JsonFieldReader.h"

namespace engine {

namespace {
constexpr std::string_view kFolder = "resources";
}

bool Resources::LoadFields(std::string_view name, const std::function<void(FieldVisitor&)>& visit,
                           std::string* outError) const {
    std::string text;
    std::string error;
    if (!folder_.Read(kFolder, name, true, text, error)) {
        if (outError != nullptr)
            *outError = error;
        return false;
    }
    return JsonFields::Read(text, visit, folder_.DisplayPath(kFolder, name), outError);
}

bool Resources::GetText(std::string_view name, std::string& outText, std::string* outError) const {
    std::string text;
    std::string error;
    nlohmann::json document;
    // The parse runs only after a successful read, and its document is dropped: it just proves the
    // text is JSON. The local text leaves outText unchanged on failure.
    if (!folder_.Read(kFolder, name, true, text, error) ||
        !JsonFieldReader::Parse(text, folder_.DisplayPath(kFolder, name), document, error)) {
        if (outError != nullptr)
            *outError = error;
        return false;
    }
    outText = std::move(text);
    return true;
}

}  // namespace engine
