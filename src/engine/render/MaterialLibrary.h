#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/render/Material.h"

namespace engine {

/// Shared materials by name, a world service (`world.Own(std::make_unique<MaterialLibrary>())`).
/// Mesh renderer slots that name one draw with it, so changing it here recolours all of them.
class MaterialLibrary {
public:
    void Set(const std::string& name, Material material) {
        material.name = name;
        materials_[name] = std::move(material);
        ++version_;
    }
    /// The shared material, or nullptr.
    const Material* Find(std::string_view name) const {
        auto it = materials_.find(name);
        return it == materials_.end() ? nullptr : &it->second;
    }
    void Remove(std::string_view name) {
        if (auto it = materials_.find(name); it != materials_.end()) {
            materials_.erase(it);
            ++version_;
        }
    }
    /// The material a slot draws with: the shared one when the slot names a known one, else the slot.
    const Material& Resolve(const Material& slot) const {
        if (slot.name.empty())
            return slot;
        const Material* shared = Find(slot.name);
        return shared != nullptr ? *shared : slot;
    }
    std::uint64_t version() const { return version_; }

private:
    std::map<std::string, Material, std::less<>> materials_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
