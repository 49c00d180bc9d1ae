#pragma once

#include <epoxy/gl.h>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// A linked GLSL program; an empty one (id 0) when compiling or linking failed, with the log in `error`.
/// Renderer-internal: include only from engine/render sources.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }

    GLint Location(const char* name) const { return glGetUniformLocation(id_, name); }
    void Set(const char* name, const Mat4& m) const;
    void Set(const char* name, const Vec3& v) const;
    void Set(const char* name, int v) const;

private:
    GLuint id_ = 0;
};

}  // namespace engine
