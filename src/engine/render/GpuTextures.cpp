#include "engine/render/GpuTextures.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// The next smaller level of a mipmap chain: each pixel the mean of the 2x2 below it (an odd last row or
// column is counted twice).
Image HalfSize(const Image& image) {
    Image half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    for (int y = 0; y < half.height; ++y) {
        const int y0 = 2 * y;
        const int y1 = std::min(y0 + 1, image.height - 1);
        for (int x = 0; x < half.width; ++x) {
            const int x0 = 2 * x;
            const int x1 = std::min(x0 + 1, image.width - 1);
            const std::uint8_t* a = image.Pixel(x0, y0);
            const std::uint8_t* b = image.Pixel(x1, y0);
            const std::uint8_t* c = image.Pixel(x0, y1);
            const std::uint8_t* d = image.Pixel(x1, y1);
            std::uint8_t* out = half.Pixel(x, y);
            for (int i = 0; i < 4; ++i)
                out[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return half;
}

void UploadLevel(int level, const Image& image) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
}

// Mipmaps are made here rather than by the driver: a software driver builds its blits for each new size
// on first use, which cost up to 80 ms for one picture, and a frame that uploads one must stay short.
void UploadMipmaps(const Image& image) {
    Image level = HalfSize(image);
    for (int i = 1;; ++i) {
        UploadLevel(i, level);
        if (level.width == 1 && level.height == 1)
            break;
        level = HalfSize(level);
    }
}

}  // namespace

GpuTextures::~GpuTextures() {
    for (auto& [name, slot] : slots_) {
        if (slot.id != 0)
            glDeleteTextures(1, &slot.id);
    }
}

GLuint GpuTextures::Get(std::string_view name, const TextureLibrary* primary,
                        const TextureLibrary& fallback) {
    const TextureLibrary::Entry* entry = primary != nullptr ? primary->Find(name) : nullptr;
    if (entry == nullptr || entry->image == nullptr || entry->image->empty())
        entry = fallback.Find(name);
    if (entry == nullptr || entry->image == nullptr || entry->image->empty()) {
        entry = fallback.Find(TextureLibrary::kWhite);
        name = TextureLibrary::kWhite;
    }
    if (entry == nullptr)
        return 0;
    auto [it, inserted] = slots_.try_emplace(std::string(name));
    Slot& slot = it->second;
    if (inserted || slot.version != entry->version || slot.source != entry->image.get())
        return Upload(slot, *entry);
    return slot.id;
}

GLuint GpuTextures::Upload(Slot& slot, const TextureLibrary::Entry& entry) {
    const Image& image = *entry.image;
    if (image.rgba.size() <
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return slot.id;  // a malformed picture keeps whatever was there
    if (slot.id == 0)
        glGenTextures(1, &slot.id);
    glBindTexture(GL_TEXTURE_2D, slot.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadLevel(0, image);
    if (entry.smooth && (image.width > 1 || image.height > 1))
        UploadMipmaps(image);
    const GLint minFilter = entry.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
    const GLint magFilter = entry.smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    slot.version = entry.version;
    slot.source = entry.image.get();
    ++uploads_;
    return slot.id;
}

}  // namespace engine
