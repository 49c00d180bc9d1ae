/*
 * Hands out parsed prefab documents by name: a hit returns the stored pointer, a miss reads and
 * parses the file.
 */
#include "engine/assets/PrefabCache.h"

#include "engine/json/JsonFieldReader.h"

namespace engine {

std::shared_ptr<const nlohmann::json> PrefabCache::Get(std::string_view name, std::string& outFile,
                                                       std::string& outError) {
    // Filled in before the lookup, so the caller has a name for messages on a hit and on failure.
    outFile = folder_.DisplayPath("prefabs", name);
    if (const auto it = documents_.find(name); it != documents_.end())
        return it->second;
    std::string text;
    if (!folder_.Read("prefabs", name, true, text, outError))
        return nullptr;
    auto document = std::make_shared<nlohmann::json>();
    if (!JsonFieldReader::Parse(text, outFile, *document, outError))
        return nullptr;
    documents_.emplace(std::string(name), document);
    return document;
}

}  // namespace engine
