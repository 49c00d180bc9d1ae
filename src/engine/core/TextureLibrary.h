#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Image.h"

namespace engine {

/// Textures by name, as CPU pixels. Producers (the font atlas, the flags sheet, image downloads, the
/// game) put pictures here; the renderer uploads each one when it first draws it or when its version
/// grows. Works the same without a window, so layout and tests never need a GPU.
class TextureLibrary {
public:
    struct Entry {
        std::shared_ptr<const Image> image;
        std::uint64_t version = 0;
        bool smooth = true;  ///< linear filtering; false for pixel art
    };

    /// Adds or replaces a picture; replacing bumps the version.
    void Put(std::string name, Image image, bool smooth = true) {
        Entry& e = entries_[std::move(name)];
        e.image = std::make_shared<const Image>(std::move(image));
        e.smooth = smooth;
        ++e.version;
    }
    /// Adds or replaces a picture that its producer keeps painting into; it calls `Touch` after each change.
    void Share(std::string name, std::shared_ptr<const Image> image, bool smooth = true) {
        Entry& e = entries_[std::move(name)];
        e.image = std::move(image);
        e.smooth = smooth;
        ++e.version;
    }
    /// The picture under `name` has changed in place: bumps its version, so it is uploaded again.
    void Touch(std::string_view name) {
        if (auto it = entries_.find(name); it != entries_.end())
            ++it->second.version;
    }
    const Entry* Find(std::string_view name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    void Remove(std::string_view name) {
        if (auto it = entries_.find(name); it != entries_.end())
            entries_.erase(it);
    }
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

    /// The name of the 1x1 white picture that untextured quads use.
    static constexpr std::string_view kWhite = "white";

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
