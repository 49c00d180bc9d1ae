/*
 * Keeps an oldest-first list and a byte total in step with the pictures it has put in the library;
 * replacing and evicting both go through the same removal.
 */
#include "engine/net/ImageCache.h"

#include <algorithm>
#include <utility>

#include "engine/core/TextureLibrary.h"

namespace engine::net {

void ImageCache::Forget(TextureLibrary& library, std::string_view name) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [name](const Entry& e) { return e.name == name; });
    if (it == entries_.end())
        return;
    bytes_ -= it->bytes;
    library.Remove(it->name);
    entries_.erase(it);
}

void ImageCache::Put(TextureLibrary& library, std::string name, Image image) {
    Forget(library, name);
    // Read before the image is moved into the library.
    const std::size_t size = image.rgba.size();
    // An image larger than the whole budget empties the list and is still put.
    while (!entries_.empty() && bytes_ + size > budgetBytes_)
        Forget(library, std::string(entries_.front().name));
    library.Put(name, std::move(image));
    entries_.push_back({std::move(name), size});
    bytes_ += size;
}

}  // namespace engine::net
