#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

/// Static meshes from data by name, a world service. Mesh renderers with `shape` Mesh name one; physics
/// mesh colliders may read the same triangles.
class MeshLibrary {
public:
    struct Entry {
        std::shared_ptr<const Mesh> mesh;
        std::uint64_t version = 0;
    };
    /// Adds or replaces a mesh; replacing bumps the version so the renderer uploads it again.
    void Put(std::string name, Mesh mesh) {
        Entry& e = entries_[std::move(name)];
        e.mesh = std::make_shared<const Mesh>(std::move(mesh));
        ++e.version;
    }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
