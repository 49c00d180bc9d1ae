#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 layers. "Default" is 0; other names get the next free index when first asked.
class Layers {
public:
    Layers();
    /// The index of `name`, registering it if new; -1 when all 32 are taken.
    int NameToLayer(std::string_view name);
    /// The index of `name`, or -1 if it was never registered.
    int FindLayer(std::string_view name) const;
    std::string_view LayerToName(int layer) const;
    /// A mask of the named layers.
    std::uint32_t Mask(std::initializer_list<std::string_view> names);

private:
    std::array<std::string, 32> names_;
};

}  // namespace engine
