#pragma once

#include <epoxy/gl.h>

#include <string>

namespace Engine::detail {

/// True when the current context is OpenGL ES (the shaders then get the ES version line).
bool ContextIsEs();

/// A linked shader program. The same source compiles as GLSL 3.30 core or GLSL ES 3.00: only the
/// lines put in front differ.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with the compiler's words in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Destroy();
    void Use() const { glUseProgram(id_); }
    GLuint Id() const { return id_; }
    /// The location of a uniform (−1 when the compiler dropped it). Look up once after Build.
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace Engine::detail
