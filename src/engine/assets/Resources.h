#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetFolder.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

/// Settings assets by name from `resources/<Name>.json` (sub-folders allowed: "anim/Idle"), read into typed
/// records that declare `void Fields(FieldVisitor&)`. Strict like scene files: a wrong type or an unknown
/// key is an error naming the file and the JSON path; keys the file leaves out keep the record's defaults.
class Resources {
public:
    Resources() = default;
    explicit Resources(AssetFolder folder) : folder_(std::move(folder)) {}

    /// Reads the resource into `out`, which stays untouched on failure.
    template <class R>
    bool Load(std::string_view name, R& out, std::string* outError = nullptr) const {
        static_assert(std::is_copy_constructible_v<R>, "records are read into a copy first");
        R copy = out;
        if (!LoadFields(
                name, [&copy](FieldVisitor& v) { copy.Fields(v); }, outError))
            return false;
        out = std::move(copy);
        return true;
    }

    /// Reads the fields `visit` declares from the resource.
    bool LoadFields(std::string_view name, const std::function<void(FieldVisitor&)>& visit,
                    std::string* outError = nullptr) const;
    /// The resource's text, checked to be JSON, for readers with their own format.
    bool GetText(std::string_view name, std::string& outText, std::string* outError = nullptr) const;

    bool Exists(std::string_view name) const { return folder_.Exists("resources", name, true); }
    const AssetFolder& folder() const { return folder_; }

private:
    AssetFolder folder_;
};

}  // namespace engine
