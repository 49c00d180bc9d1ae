#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/AssetFolder.h"

namespace engine {

/// Parsed prefab files by name, each read and parsed once. A file that fails is not kept, so a fixed
/// file loads on the next try. Used inside engine/assets.
class PrefabCache {
public:
    explicit PrefabCache(AssetFolder folder) : folder_(std::move(folder)) {}

    const AssetFolder& folder() const { return folder_; }

    /// The parsed prefab, or null with `outError` set. `outFile` is the file as messages name it.
    std::shared_ptr<const nlohmann::json> Get(std::string_view name, std::string& outFile,
                                              std::string& outError);
    bool Exists(std::string_view name) const { return folder_.Exists("prefabs", name, true); }
    void Clear() { documents_.clear(); }

private:
    AssetFolder folder_;
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> documents_;
};

}  // namespace engine
