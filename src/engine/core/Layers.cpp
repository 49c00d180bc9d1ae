/*
 * Maps layer names to bit positions in one table of 32 slots, where asking for an unknown name
 * claims the lowest free slot. No code here frees a slot, so an index stays valid once given.
 */
#include "engine/core/Layers.h"

namespace engine {

Layers::Layers() {
    names_[0] = "Default";
}

int Layers::FindLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i) {
        if (names_[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

int Layers::NameToLayer(std::string_view name) {
    if (int found = FindLayer(name); found >= 0)
        return found;
    if (name.empty())
        return -1;
    for (int i = 1; i < 32; ++i) {
        auto& slot = names_[static_cast<std::size_t>(i)];
        if (slot.empty()) {
            slot = std::string(name);
            return i;
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= 32)
        return {};
    return names_[static_cast<std::size_t>(layer)];
}

// Registers unknown names as it goes and skips those that get no slot. With "Default" at 0 and
// another name at 1, the result is 1 | 2 = 3.
std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0)
            mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
