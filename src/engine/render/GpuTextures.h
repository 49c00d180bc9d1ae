#pragma once

#include <epoxy/gl.h>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/TextureLibrary.h"

namespace engine {

/// The GPU copies of `TextureLibrary` pictures, uploaded on first use and again when a picture's
/// version grows. A name that no library knows draws as white. Renderer-internal.
class GpuTextures {
public:
    GpuTextures() = default;
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;
    ~GpuTextures();

    /// The texture for `name`, looked up in `primary` (may be null), then in `fallback`.
    GLuint Get(std::string_view name, const TextureLibrary* primary, const TextureLibrary& fallback);
    int uploads() const { return uploads_; }

private:
    struct Slot {
        GLuint id = 0;
        std::uint64_t version = 0;
        const void* source = nullptr;
    };
    GLuint Upload(Slot& slot, const TextureLibrary::Entry& entry);

    std::unordered_map<std::string, Slot> slots_;
    int uploads_ = 0;
};

}  // namespace engine
