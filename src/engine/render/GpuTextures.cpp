#include "engine/render/GpuTextures.h"

namespace engine {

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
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
